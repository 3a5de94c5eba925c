#pragma once

#include <ostream>
#include <string>

#include "server/ServerOptions.hpp"
#include "server/Store.hpp"

namespace quillrun::server {

// Runs one operator command on the store; 0 on success, 1 with one line on `err`.
int RunAdmin(const ServerOptions& options, Store& store, std::ostream& out, std::ostream& err);

}  // namespace quillrun::server
