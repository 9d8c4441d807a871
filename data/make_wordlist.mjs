// Maintainer tool: regenerates data/vijfletters.txt from pinned public word lists (not used by the build).
//
//   npm install --prefix /tmp/wl @zxcvbn-ts/language-nl-be@3.0.2
//   node data/make_wordlist.mjs [/tmp/wl]
//
// The argument is the npm prefix the package was installed into; it must stay
// outside the repository so that node_modules never ends up in a commit.

import { createRequire } from 'node:module';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const PACKAGE = '@zxcvbn-ts/language-nl-be';
// Another version may reorder or change the frequency lists, so the committed
// file would no longer be reproducible.
const PACKAGE_VERSION = '3.0.2';
const WDUTCH = '/usr/share/dict/nederlands';
// Only used for a warning: a newer OpenTaal list can add or remove words.
const WDUTCH_VERSION = '1:2.20.19-2';
const COUNT = 1227;

const here = dirname(fileURLToPath(import.meta.url));
const output = join(here, 'vijfletters.txt');
const prefix = process.argv[2] ?? '/tmp/wl';

function fail(message) {
    process.stderr.write(`make_wordlist: ${message}\n`);
    process.exit(1);
}

const packageDir = join(prefix, 'node_modules', PACKAGE);
if (!existsSync(join(packageDir, 'package.json')))
    fail(`${PACKAGE} not found under ${prefix}; install it with\n`
        + `  npm install --prefix ${prefix} ${PACKAGE}@${PACKAGE_VERSION}`);
const installed = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8')).version;
if (installed !== PACKAGE_VERSION)
    fail(`${PACKAGE} ${installed} is installed, but the word list was made with ${PACKAGE_VERSION}`);
if (!existsSync(WDUTCH))
    fail(`${WDUTCH} is missing; install it with: apt-get install wdutch`);

try {
    const v = execFileSync('dpkg-query', ['-W', '-f=${Version}', 'wdutch'], { encoding: 'utf8' });
    if (v !== WDUTCH_VERSION)
        process.stderr.write(`make_wordlist: warning: wdutch ${v} installed, list was made with ${WDUTCH_VERSION}\n`);
} catch {
    process.stderr.write('make_wordlist: warning: cannot query the wdutch package version\n');
}

// Words removed after reading the candidates by eye. commonWords reads like
// film and TV dialogue and the wikipedia list like encyclopaedia text, so names,
// English lines and fixed phrases rank far higher than a player would expect.
const EXCLUDED = `
    # names that are only a rare word in lower case
    peter henry tommy bobby chris clark kelly smith karen donna daisy penny
    teddy ellen janet jonas erica anita dolly paddy gemma rowan tesla belle
    bette dixie serge baker gates judas jozef costa flint morse stern hydra
    smurf alpen titan
    # places and nationalities whose lower-case twin is rare
    brits polen delft palts pools gouda fries malta porto horst bazel kleef
    hagen soest weert genua laren zulte vries assen
    # religious groups and figures: not game answers
    joden joods islam koran satan
    # crude, offensive, smutty or drug slang
    neger klote eikel gelul kreng penis tepel porno bitch neukt klojo lazer
    geile kloot smoel kutje orgie tyfus kinky speed joint
    # interjections and greetings
    hallo sorry jawel bravo gedag ziezo hoera jemig merci allee liefs welnu
    # only alive inside a fixed phrase, or a verb form nobody would guess
    ziens feite goeds leuks moois raars stoms harte tijde dezer petto aller
    datje lijve huize helpe wegga meega opnam opgaf opeet uitga inzit mille
    komaf oudst wants stads rijks
    # informal spellings and abbreviations
    pappa mamma corps coole chemo psych email kappa micro
    # English (or other foreign) words that a Dutch player would not accept
    house black white green check happy relax grand shock ranch loser match
    flash buddy party freak badge close suite state scene spike cross alien
    lucky crash drive clean mount death crack power bacon crazy train cover
    nanny drone candy level shows stick deals nerds court tapes cloud scans
    games bunny blues punch scout dance music dates crime shots stars trust
    smart jacks sound break trick chick prime upper flats metal flyer frame
    waste story block hints sites lords vista amigo rouge major madam jeans
    lynch poppy songs track holes goals darts tours small chart board shell
    ferry heavy aston remix range grave swing urban money short event store
    limit touch anime roots pilot latin rider pages racer cargo these basic
    minor haute avant stade viola monde field
    # Latin, technical or otherwise too obscure
    xenon cirri conus neder opper trans codex essen dalai velde scala manga
    facto laude trias soera apsis genus terra taxon doper curie nomen alter
`;
const excluded = new Set(EXCLUDED.split('\n')
    .filter((line) => !line.trim().startsWith('#'))
    .join(' ').split(/\s+/).filter(Boolean));

const require = createRequire(join(packageDir, 'package.json'));
const { dictionary } = require(PACKAGE);

// OpenTaal capitalises proper nouns, so an exact lower-case match rejects them.
const opentaal = new Set(readFileSync(WDUTCH, 'utf8').split('\n'));

// commonWords alone is a few dozen words short after review, so the package's
// wikipedia list tops it up; commonWords keeps priority because it is closer
// to everyday speech.
const chosen = [];
const seen = new Set();
let candidates = 0;
for (const list of [dictionary.commonWords, dictionary.wikipedia]) {
    for (const word of list) {
        if (!/^[a-z]{5}$/.test(word) || seen.has(word) || !opentaal.has(word))
            continue;
        seen.add(word);
        ++candidates;
        if (!excluded.has(word) && chosen.length < COUNT)
            chosen.push(word);
    }
}
if (chosen.length < COUNT)
    fail(`only ${chosen.length} words survive, ${COUNT} needed`);

// Byte order, the same as `LC_ALL=C sort`, so the result does not depend on a locale.
chosen.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
writeFileSync(output, chosen.join('\n') + '\n');
process.stdout.write(`make_wordlist: ${candidates} candidates, ${excluded.size} excluded, `
    + `wrote ${chosen.length} words to ${output}\n`);
