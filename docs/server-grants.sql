-- Rights of the download stations (pump_rw) and the read-only desks (pump_ro) on the pump
-- tables. Run in the database pumps as pump_owner once the program has created the tables, and
-- again after a new kind of table has come with a new version of the program.
--
-- The logs only grow for a download station: it may read them and add rows, never change or
-- remove a row, and never write the columns the server fills (服务器时间, 服务器用户).

GRANT SELECT, INSERT, UPDATE, DELETE ON 仪器参数, 仪器参数24时段基础率, 仪器登记, 餐前大剂量输注记录,
  日输注总量记录, 装药排气记录, 报警记录 TO pump_rw;
GRANT SELECT ON 操作日志, 下载记录 TO pump_rw;
GRANT INSERT (时间, 工作站, 系统用户, 数据库用户, 操作, 机身码, 说明, 变更号) ON 操作日志 TO pump_rw;
GRANT INSERT (机身码, 开始时间, 结束时间, 工作站, 串口, 结果, 字节数, 原始数据, 已截取, 说明, 时区, 泵时钟差秒) ON 下载记录 TO pump_rw;

-- The recycle bin: deletes and overwrites add to it, 恢复 and 永久删除 remove from it.
GRANT SELECT, DELETE ON 回收站 TO pump_rw;
GRANT INSERT (时间, 工作站, 系统用户, 操作, 机身码, 使用者, 行数, 内容) ON 回收站 TO pump_rw;

GRANT SELECT ON ALL TABLES IN SCHEMA public TO pump_ro;
