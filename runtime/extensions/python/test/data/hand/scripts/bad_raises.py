raise KeyError("raised while importing")
