A@ back; class A { A@ self; ~A() { @back = this; } } A@ a = Cycle(); A@ Cycle() { A x; @x.self = x; return x; }
class N { N@ next; N@ prev; array<N@> more; }
N@ Make() { N@ h; for (int i = 0; i < 20000; i++) { N x; @x.next = h; if (h !is null) @h.prev = x; @h = x; } return h; }
N@ head = Make();
