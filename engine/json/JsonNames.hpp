#pragma once

namespace engine {

// How a reader matches document members to field names. Downloaded documents,
// shipped catalogues and stored progress ignore case; backend bodies match exactly.
enum class JsonNames { IgnoreCase, Exact };

}  // namespace engine
