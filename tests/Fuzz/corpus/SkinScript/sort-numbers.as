array<int> n(1 << 20); for (uint i = 0; i < n.length(); ++i) n[i] = -i; n.sortAsc(); n.sortDesc(7, 1000);
array<double> d = {0.5, -0.0, 0.0}; d.sortAsc(); array<bool> b = {true, false}; b.sortDesc(); n.sortAsc(1 << 20, 2);
