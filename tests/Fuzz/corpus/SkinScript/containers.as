array<double> values = {1, 2, 3};
dictionary d;
void f() { for (uint i = 0; i < values.length(); ++i) d.set("k" + i, values[i]); }
