/*
 * Holds the one shared reader, built on the first call.
 */
#include "recorder/decoder/clsVDP.h"

namespace recorder {

clsVDP& RecorderFileReader()
{
    static clsVDP reader;
    return reader;
}

} // namespace recorder
