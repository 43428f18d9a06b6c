// The catalogue of the check's self-test: one key.
const Key Catalogue[] = {
    { "SCREEN", "Icons", K::BarPlace, "Top" },
};
