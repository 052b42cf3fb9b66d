class Listener { void On() { gain += 1; } }
Listener l;
int x = 0;
void Loop() { while (x < 10) { x++; } }
