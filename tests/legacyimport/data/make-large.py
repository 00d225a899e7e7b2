#!/usr/bin/env python3
"""Writes the input of large.mdb to stdout: 20 pumps of 500 bolus records each, every column Text
but 序号, with a registration and the per-pump rows. With arguments PUMPS RECORDS, that many pumps
with RECORDS records in each of the four record tables (the benchmark's file: 5000 25)."""
import sys

T = '\t'
PUMPS, RECORDS = (int(sys.argv[1]), int(sys.argv[2])) if len(sys.argv) == 3 else (20, 500)
EVERY_TABLE = len(sys.argv) == 3
codes = ['%011x' % (0x10000000000 + pump) for pump in range(PUMPS)]
out = sys.stdout
P = ['机身码', '系统时间', '装药量', '输注模式', '临时基础率', '临时基础执行时间', '日已输注量', '参数48', '参数50',
     '基础量限制值', '餐前量限制值', '日总量限制值', '参数56', '胰岛素敏感系数', '大剂量设定值', 'CHO系数', '目标血糖值']
out.write(T.join(['#TABLE', '仪器参数'] + [c + ':TEXT' for c in P]) + '\n')
for code in codes:
    out.write(T.join([code, '20-01-01 10:00', '100', 'A0 模式'] + ['1'] * 13) + '\n')
out.write(T.join(['#TABLE', '仪器参数24时段基础率', '机身码:TEXT', '备用:TEXT'] + ['时段%d:TEXT' % i for i in range(1, 25)]) + '\n')
for code in codes:
    out.write(T.join([code, ''] + ['1.0'] * 24) + '\n')
out.write(T.join(['#TABLE', '仪器登记'] + [c + ':TEXT' for c in ['机身码', '性别', '身高', '年龄', '体重', '下载时间', '使用者']]) + '\n')
for number, code in enumerate(codes):
    out.write(T.join([code, '', '', '', '', '2020-01-01 10:00', '病人%d' % number]) + '\n')
out.write(T.join(['#TABLE', '餐前大剂量输注记录', '机身码:TEXT', '序号:LONG', '日期:TEXT', '时间:TEXT', '输注量:TEXT']) + '\n')
# Interleaved, as a clinic's downloads over the years leave them.
for record in range(RECORDS):
    for code in codes:
        out.write(T.join([code, str(record + 1), '20年%02d月%02d日' % (record % 12 + 1, record % 28 + 1),
                          '%02d时%02d分' % (record % 24, record % 60), '%.1f' % (record % 100 / 10)]) + '\n')
for table in ['日输注总量记录', '装药排气记录', '报警记录']:
    value = '报警内容' if table == '报警记录' else ('日总量' if table == '日输注总量记录' else '排气量')
    out.write(T.join(['#TABLE', table, '机身码:TEXT', '序号:LONG', '日期:TEXT', '时间:TEXT', value + ':TEXT']) + '\n')
    for record in range(RECORDS if EVERY_TABLE else 0):
        for code in codes:
            shown = '低电量报警' if table == '报警记录' else '%.1f' % (record % 50)
            out.write(T.join([code, str(record + 1), '21年%02d月%02d日' % (record % 12 + 1, record % 28 + 1),
                              '%02d时%02d分' % (record % 24, record % 60), shown]) + '\n')
