// Carries the libraries' precompiled headers; nothing is linked from it.
