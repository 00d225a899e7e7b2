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

-- The bin is kept by the server as the logs are. An entry takes the server's time and role, and
-- its rows and user name are read by the server from the pump's tables as they stand, whatever
-- the insert said; it is kept only when the same transaction logs the 删除 or 覆盖保存 that moves
-- the rows there. An entry removed without its 恢复 or 永久删除 line (by hand in SQL, by any role)
-- gets a 永久删除 line written for it. Running this file again replaces the functions and
-- triggers by the same ones.
ALTER TABLE 回收站 ADD COLUMN IF NOT EXISTS 服务器时间 TEXT DEFAULT to_char(now(), 'YYYY-MM-DD HH24:MI:SS'),
  ADD COLUMN IF NOT EXISTS 服务器用户 TEXT DEFAULT current_user;

CREATE OR REPLACE FUNCTION 回收站_服务器填写() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  数据表 text;
  行 jsonb;
  内容 jsonb := '{}';
  行数 jsonb := '{}';
  合计 bigint := 0;
BEGIN
  FOR 数据表 IN SELECT jsonb_object_keys(NEW.行数::jsonb) LOOP
    IF 数据表 NOT IN ('仪器参数', '仪器参数24时段基础率', '仪器登记', '餐前大剂量输注记录', '日输注总量记录',
                     '装药排气记录', '报警记录') THEN
      RAISE EXCEPTION '回收站：不是泵的数据表：%', 数据表;
    END IF;
    EXECUTE format('SELECT coalesce(jsonb_agg(to_jsonb(t) ORDER BY t.ctid), ''[]'') FROM %I t WHERE 机身码 = $1', 数据表)
      INTO 行 USING NEW.机身码;
    内容 := 内容 || jsonb_build_object(数据表, 行);
    行数 := 行数 || jsonb_build_object(数据表, jsonb_array_length(行));
    合计 := 合计 + jsonb_array_length(行);
  END LOOP;
  IF 合计 = 0 THEN
    RAISE EXCEPTION '回收站：机身码 % 没有可移入回收站的行', NEW.机身码;
  END IF;
  NEW.内容 := 内容::text;
  NEW.行数 := 行数::text;
  NEW.使用者 := coalesce((SELECT 使用者 FROM 仪器登记 WHERE 机身码 = NEW.机身码 ORDER BY 下载时间 DESC, ctid DESC LIMIT 1), '');
  NEW.时间 := to_char(now(), 'YYYY-MM-DD HH24:MI:SS');
  NEW.服务器时间 := NEW.时间;
  NEW.服务器用户 := current_user;
  RETURN NEW;
END $$;

-- Whether this transaction wrote an 操作日志 line of one of the operations for the pump, naming
-- the entry ("删除于 <time>…") when one is given.
CREATE OR REPLACE FUNCTION 回收站_本事务已记录(机身码值 text, 操作值 text[], 说明开头 text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM 操作日志 WHERE 机身码 = 机身码值 AND 操作 = ANY (操作值)
                 AND (说明开头 IS NULL OR starts_with(说明, 说明开头))
                 -- Another transaction's rows in progress are not seen: those are this one's.
                 AND pg_xact_status((((pg_current_xact_id()::text::bigint >> 32) << 32) + xmin::text::bigint)::text::xid8)
                     = 'in progress')
$$;

CREATE OR REPLACE FUNCTION 回收站_核对() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF NOT 回收站_本事务已记录(NEW.机身码, ARRAY['删除', '覆盖保存'], NULL) THEN
      RAISE EXCEPTION '回收站的条目只能随删除或覆盖一起写入（机身码 %）', NEW.机身码;
    END IF;
  ELSIF NOT 回收站_本事务已记录(OLD.机身码, ARRAY['恢复', '永久删除'], format('%s于 %s', OLD.操作, OLD.时间)) THEN
    INSERT INTO 操作日志 (时间, 工作站, 系统用户, 数据库用户, 操作, 机身码, 说明)
    VALUES (to_char(now(), 'YYYY-MM-DD HH24:MI:SS'), coalesce(host(inet_client_addr()), '数据库服务器本机'), '',
            current_user, '永久删除', OLD.机身码,
            format('%s于 %s：%s（直接在数据库中删除）', OLD.操作, OLD.时间, OLD.行数));
  END IF;
  RETURN NULL;
END $$;

DROP TRIGGER IF EXISTS 回收站_服务器填写 ON 回收站;
CREATE TRIGGER 回收站_服务器填写 BEFORE INSERT ON 回收站 FOR EACH ROW EXECUTE FUNCTION 回收站_服务器填写();
DROP TRIGGER IF EXISTS 回收站_核对 ON 回收站;
CREATE CONSTRAINT TRIGGER 回收站_核对 AFTER INSERT OR DELETE ON 回收站 DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION 回收站_核对();

GRANT SELECT ON ALL TABLES IN SCHEMA public TO pump_ro;
