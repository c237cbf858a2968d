// reference books are being built
