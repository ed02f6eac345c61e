#pragma once

// The windows' resources (the explanation text, the best published sizes of
// formulas from Data/wheel_records.tsv) are compiled into the static
// library wheel_forms; a static library's resources are registered only when
// something calls their initialiser. The windows that use them call this
// themselves, so calling it is only needed to read ":/forms/..." without one
// of them. Safe to call any number of times.
void initFormsResources();
