'use strict';
// Reads the exported files back with the site's own profile functions and cannula-age plugin.
// Arguments: treatments.json profile.json day (YYYY-MM-DD) now (ISO 8601).
// Prints the 24 rates of that day hour by hour, their sum, and what the plugin finds at now.
const fs = require('fs');
const moment = require('moment-timezone');
const profileFunctions = require('nightscout/lib/profilefunctions');
const ddata = require('nightscout/lib/data/ddata');
const cannulaAge = require('nightscout/lib/plugins/cannulaage');
const language = require('nightscout/lib/language');

const [treatmentsFile, profileFile, day, now] = process.argv.slice(2);
const treatments = JSON.parse(fs.readFileSync(treatmentsFile, 'utf8'));
const profiles = JSON.parse(fs.readFileSync(profileFile, 'utf8'));

const profile = profileFunctions(profiles);
const timezone = profile.getTimezone();
const rates = [];
for (let hour = 0; hour < 24; hour++) {
  const time = moment.tz(day, timezone).add(hour, 'hours').add(30, 'minutes').valueOf();
  rates.push(profile.getBasal(time));
}

// As the site's data loader prepares stored treatments.
const data = ddata();
data.treatments = treatments.map(t => Object.assign({}, t, { mills: new Date(t.created_at).getTime() }));
data.processTreatments();
const cage = cannulaAge({ language: language() });
const found = cage.findLatestTimeChange({ extendedSettings: {}, data, time: new Date(now).getTime() });

process.stdout.write(JSON.stringify({
  timezone,
  units: profile.getUnits(),
  rates,
  basalSum: rates.reduce((sum, rate) => sum + rate, 0),
  carbRatio: profile.getCarbRatio(moment.tz(day, timezone).valueOf()),
  sensitivity: profile.getSensitivity(moment.tz(day, timezone).valueOf()),
  siteChanges: data.sitechangeTreatments.length,
  cannula: { found: found.found, hours: found.age, minutes: found.age * 60 + (found.minFractions || 0), at: found.treatmentDate },
  invalidTimes: treatments.filter(t => isNaN(new Date(t.created_at).getTime())).length,
}));
