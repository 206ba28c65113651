// A program that only links one layer's library whole: that it builds shows
// the layer needs nothing from the layers above it.
int main() { return 0; }
