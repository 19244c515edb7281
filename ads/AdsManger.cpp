#include "ads/AdsManger.h"

tp::Handle<AdsManger> AdsManger::Instance;

void AdsManger::showInterstitial() {}
