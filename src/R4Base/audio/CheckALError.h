#pragma once
// The audio code's one OpenAL error check: reads alGetError and, on an error, logs
// "<file>(<line>) - OpenAL error occurred: <code in hex>". Returns true when there was an error.
// Use CHECK_AL_ERROR() right after the call it guards so the log names that call site.

bool CheckALError(const char* sourceFile, int line);

#define CHECK_AL_ERROR() CheckALError(__FILE__, __LINE__)
