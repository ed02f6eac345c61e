# Prints the transitive permutation groups of one degree as "seedtool orbits --groups" reads them:
# a name (T<degree>.<number> of the library of transitive groups), a tab, the generators in cycles.
# Offline only (GAP with its transgrp package, Debian: gap gap-transgrp); run by
# scripts/make_seed.sh groups DEGREE, which sets "degree" first.
LoadPackage("transgrp");;
SizeScreen([4096, 24]);;
for i in [1 .. NrTransitiveGroups(degree)] do
    group := TransitiveGroup(degree, i);;
    cycles := List(GeneratorsOfGroup(group), g -> ReplacedString(String(g), ",", " "));;
    Print("T", degree, ".", i, "\t", JoinStringsWithSeparator(cycles, ";"), "\n");
od;
