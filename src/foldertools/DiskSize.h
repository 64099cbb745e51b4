#pragma once

#include <QString>

// A size for people: bytes below 1 KiB, then KB with one decimal, MB and GB with two.
QString formatDiskSize(qint64 bytes);

// A share of the whole as "%1%": two decimals below 10, one from 10 up.
QString formatSharePercent(double percent);
