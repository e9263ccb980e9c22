/*
 * Describes a sound-table row as an ordered list of typed columns bound to struct members, built
 * on the first call and then shared.
 */
#include "R4Base/audio/__TABLE_SOUND.h"

const TableLayout& __TABLE_SOUND::Layout()
{
    static const TableLayout layout = TableColumns<__TABLE_SOUND>(RecordSize)
                                          .Col<TBL_KEY>(&__TABLE_SOUND::ID)
                                          .Col<TBL_TEXT>(&__TABLE_SOUND::fileName)
                                          .Col<TBL_INT32>(&__TABLE_SOUND::soundType)
                                          .Col<TBL_INT32>(&__TABLE_SOUND::unused);
    return layout;
}
