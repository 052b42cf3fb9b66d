#pragma once

namespace Wexel::Graphics {

// The camera rotation of the OpenGL views as three angles in radians and as the 4x4 matrix given to
// OpenGL. Read row by row, the 16 floats hold Rz(z) Ry(y) Rx(x); as OpenGL reads them (column-major)
// they are Rx(-x) Ry(-y) Rz(-z). Sines and cosines are taken in single precision.
void MakeRotationMatrix(float x, float y, float z, float matrix[16]);

// The angles of a rotation matrix as OpenGL returns it (glGetFloatv of the model-view matrix). Where
// the y rotation is a quarter turn (element 8 is -1 or 1) z is 0 and x is chosen so that
// MakeRotationMatrix gives the same matrix back.
void GetRotationMatrixAngles(const float matrix[16], float &x, float &y, float &z);

} // namespace Wexel::Graphics
