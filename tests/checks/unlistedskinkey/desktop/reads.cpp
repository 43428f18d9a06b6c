// A listed key, and one the catalogue lacks: scripts/checkskinkeys.sh must fail on this tree.
QString bar(const SkinCatalogue::Reader &skin)
{
    return skin.text("SCREEN", "Icons") + skin.text("SCREEN", "Iconz");
}
