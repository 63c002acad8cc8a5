/*
 * Turns an address the policy refuses into an empty QUrl.
 */
#include "ui/controls/picture_address.h"

#include "domain/address_policy.h"

QUrl PictureAddress::web(const QString &address) const
{
    return address_policy::webAddress(address).value_or(QUrl());
}
