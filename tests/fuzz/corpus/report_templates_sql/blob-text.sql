UPDATE templates SET text3 = x'fffe00', name = 12;
