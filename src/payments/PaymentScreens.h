// The screens of tenders and the card gateway: the payment methods, the
// payment history, gift certificates and the gateway account.
#pragma once

class ScreenRegistry;

void RegisterPaymentScreens(ScreenRegistry& registry);
