#pragma once

namespace engine {

// How a reader matches document members to field names. Downloaded documents,
// shipped catalogues and stored progress ignore case; backend bodies match exactly.
enum class JsonNames { IgnoreCase, Exact };

// How integers are read. Documents written by other peers' serialisers may carry 50.0 or
// "50" where an integer is meant: Lenient reads those as the integer (a fraction, or text
// that is not a whole decimal number, is still refused).
enum class JsonNumbers { Strict, Lenient };

}  // namespace engine
