# A script that fails while it is required.
raise IOError, "cannot start here"
