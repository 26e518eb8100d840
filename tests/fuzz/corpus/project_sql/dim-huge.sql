UPDATE projects SET crosstalk_dim = 1000000;
