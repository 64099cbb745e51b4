#pragma once

#include <QString>

// A share of the whole as "%1%": two decimals below 10, one from 10 up.
QString formatSharePercent(double percent);

// `size` as a percentage of `whole`; 0 when the whole is empty.
double sharePercentOf(qint64 size, qint64 whole);
