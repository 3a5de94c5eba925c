#pragma once

namespace quillrun {

// The stand-ins every build shares for the phone's advert and purchase SDKs: the deployment's
// advert key and attribution token, house adverts, and a store whose confirmation names the
// product. Each host adds its own notifications and event log.
void UseHouseServices();

}  // namespace quillrun
