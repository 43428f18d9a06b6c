#!/usr/bin/env bash
# Checks that every skin key the program reads is one skins/skincatalogue.cpp lists, so the skin
# check, the skin guide and the desktop cannot disagree. Skin keys are read through
# SkinCatalogue::Reader with the group and the name written out ("SCREEN", "Icons"), a numbered
# name as SkinCatalogue::numbered("Left%1", n); a group passed in a variable needs the name in
# some group. A ZConfig read of a catalogue group by name goes around the catalogue and fails.
#   scripts/checkskinkeys.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
dirs=()
for d in desktop settings; do [ -d "$d" ] && dirs+=("$d"); done
sources=$(find "${dirs[@]}" -name '*.cpp' | sort)
perl -e '
  use strict;
  my $catalogue = shift @ARGV;
  my (%listed, %groups);
  open(my $c, "<", $catalogue) or die "checkskinkeys: cannot read $catalogue\n";
  my $text = do { local $/; <$c> };
  while ($text =~ /\{\s*"([A-Z]+)",\s*"([^"]+)",\s*K::/g) { $listed{"$1/$2"} = 1; $groups{$1} = 1; }
  die "checkskinkeys: $catalogue lists no keys\n" unless %listed;
  my ($status, $reads) = (0, 0);
  for my $file (@ARGV) {
    open(my $f, "<", $file) or die "checkskinkeys: cannot read $file\n";
    my $src = do { local $/; <$f> };
    my $line = sub { 1 + (() = substr($src, 0, $_[0]) =~ /\n/g) };
    while ($src =~ /(?:\.|->)(?:text|yes|number|stored)\(\s*("([A-Z]+)"|[A-Za-z_]\w*)\s*,\s*(?:SkinCatalogue::numbered\(\s*)?"([^"]+)"/g) {
      my ($group, $name, $at) = ($2, $3, $-[0]);
      (my $pattern = quotemeta($name)) =~ s/\\%1/[0-9]+/g;
      my $found = defined $group
        ? grep { /^\Q$group\E\/$pattern$/ } keys %listed
        : grep { /^[A-Z]+\/$pattern$/ } keys %listed;
      $reads++;
      next if $found;
      printf STDERR "checkskinkeys: %s:%d reads the skin key %s, which %s does not list\n",
        $file, $line->($at), (defined $group ? "$group/$name" : $name), $catalogue;
      $status = 1;
    }
    while ($src =~ /read(?:Num)?Entry\(\s*(?:QStringLiteral\(|QLatin1String\()?"([A-Z]+)"/g) {
      next unless $groups{$1};
      printf STDERR "checkskinkeys: %s:%d reads the skin group %s around SkinCatalogue::Reader\n",
        $file, $line->($-[0]), $1;
      $status = 1;
    }
  }
  print "checkskinkeys: the $reads skin reads of the program are keys the catalogue lists\n" unless $status;
  exit $status;
' skins/skincatalogue.cpp $sources
