// Shared definitions of the game library.
