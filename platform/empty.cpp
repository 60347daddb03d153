// Keeps a layer with no enabled topic a valid library.
