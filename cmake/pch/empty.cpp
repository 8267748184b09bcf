// Empty: the target exists to compile its precompiled header.
