#pragma once

// The program-wide choice of decoding video on the processor. AppState sets it
// from the stored setting; every video engine reads it when it opens a stream.
bool softwareDecoding();
void setSoftwareDecoding(bool on);
