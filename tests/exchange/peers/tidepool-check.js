'use strict';
// Loads the exported data into the data layer of the platform's web views: its validator must
// accept every datum, and its statistics over the range are printed.
// Arguments: data.json first-day last-day (YYYY-MM-DD, the range, in the upload's time zone).
const fs = require('fs');
const moment = require('moment-timezone');

// The data layer requires three packages that ship as ES modules only; a Node.js that cannot
// require those (18) gets them imported first and placed where require looks.
const esmOnly = ['d3-array', 'd3-format', 'd3-time-format'];
async function preloadEsm() {
  for (const name of esmOnly) {
    try {
      require(name);
    } catch (error) {
      if (error.code !== 'ERR_REQUIRE_ESM') throw error;
      const file = require.resolve(name);
      const exports = await import(require('url').pathToFileURL(file).href);
      require.cache[file] = { id: file, filename: file, loaded: true, exports, children: [], paths: [] };
    }
  }
}

preloadEsm().then(main).catch(error => {
  process.stderr.write(String(error && error.stack || error));
  process.exit(1);
});

function main() {
  const { DataUtil } = require('@tidepool/viz/dist/data.js');
  const [dataFile, firstDay, lastDay] = process.argv.slice(2);
  const data = JSON.parse(fs.readFileSync(dataFile, 'utf8'));
  const upload = data.find(d => d.type === 'upload');
  const timezoneName = upload.timezone;

  const dataUtil = new DataUtil();
  const rejected = [];
  for (const datum of data) {
    const copy = JSON.parse(JSON.stringify(datum));
    dataUtil.validateDatumIn(copy);
    if (copy.reject) rejected.push({ id: datum.id, type: datum.type, reason: JSON.stringify(copy.rejectReason) });
  }
  dataUtil.addData(JSON.parse(JSON.stringify(data)), 'patient');

  const endpoints = [
    moment.tz(firstDay, timezoneName).valueOf(),
    moment.tz(lastDay, timezoneName).add(1, 'day').valueOf(),
  ];
  const result = dataUtil.query({
    endpoints,
    stats: ['averageDailyDose', 'totalInsulin'],
    timePrefs: { timezoneAware: true, timezoneName },
    bgPrefs: { bgUnits: 'mmol/L', bgClasses: {} },
    types: { bolus: {}, deviceEvent: {} },
    metaData: 'latestPumpUpload',
  });
  const stats = result.data && result.data.current ? result.data.current.stats : {};
  const boluses = (result.data && result.data.current && result.data.current.data.bolus) || [];
  process.stdout.write(JSON.stringify({ rejected, stats, boluses: boluses.length }));
}
