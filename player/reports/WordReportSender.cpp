/*
 * Starts a send of the kept word reports if some are pending and a Player exists.
 */
#include "player/reports/WordReportSender.hpp"

#include "player/Player.hpp"

namespace quillrun {

void WordReportSender::Start() {
    if (!WordReport::HasPending())
        return;
    if (auto* player = Player::Instance())
        (void)player->SendWordReports();
}

}  // namespace quillrun
