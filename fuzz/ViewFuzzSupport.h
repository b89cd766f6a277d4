// What the view's fuzz targets share: one application on Qt's offscreen platform, a check that
// aborts (so the fuzzer records the input), and the keypad's invariants.
#pragma once

class CalcView;

// Creates the run's application at the first call.
void StartApplication();
// Aborts unless condition holds.
void Check(bool condition);
// The grid within bounds, and every key's label and code terminated inside their fields.
void CheckKeypad(const CalcView& view);
