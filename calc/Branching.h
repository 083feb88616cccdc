#pragma once

// The piecewise formula of the exercise:
//   branch 1, |φ| < 5|θ|:         rez = ln |2φ − 3e²θ|
//   branch 2, 5|θ| < |φ| ≤ 7.5|θ|: rez = ln |2φ² − 3θ|
//   branch 0 otherwise: no value.

// The number of the branch that applies, 0 if none.
int SelectBranch(float Phi, float Theta);

// The logarithm's argument in branch 1 or 2, before its absolute value: the
// formula in x87's extended precision, whatever the width of long double
// here, rounded to double.
double Argument(int Branch, float Phi, float Theta);

// The value of branch 1 or 2, narrowed to single precision. Minus infinity when
// the logarithm's argument is exactly zero.
float Rez(int Branch, float Phi, float Theta);
