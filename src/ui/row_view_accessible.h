// How a screen reader reads a TQKRowView: a table of its rows and columns, each cell with its
// text (or the text the model gives a screen reader), its tick if it has one, and whether it
// is selected or current. Cells are made only when asked for, never for every row.
// Window thread only.
#pragma once

// Lets TQKRowView widgets answer with that table (once per program; later calls do nothing).
void InstallRowViewAccessible();
