// The exercise panel beside the canvas: Table, Check and Test on the
// circuit on screen, in the words and bytes logicpad-tool prints, as text
// a screen reader reads. The program computes them on a copy of the
// circuit (contract.js); a finding of Check, tapped, is ringed on the
// canvas as the K key rings it.
import { program } from './contract.js';
import { exerciseVectors } from './open_links.js';
import { storedFiles } from './files.js';
import { uncoverCanvas } from './side_tabs.js';

const $ = (id) => document.getElementById(id);
const said = $('panel-said');
const text = $('panel-text');
const findings = $('panel-findings');
const choice = $('panel-vectors');

function show(summary, body) {
  said.textContent = summary;
  findings.replaceChildren();
  findings.hidden = true;
  text.textContent = body;
  text.hidden = false;
}

function rowsIn(body) {
  return body.split('\n').length - 2;
}

$('panel-table').addEventListener('click', () => {
  const table = program.tableText();
  if (table === '') return show('The program has not started yet.', '');
  show(table.startsWith('No table: ') ? '' : 'The truth table of the circuit on screen, ' + rowsIn(table) + ' rows:',
    table);
});

// Each finding is a button: its line as check prints it, and a tap rings
// its place. The lines and the places come in the same order.
$('panel-check').addEventListener('click', () => {
  const lines = program.checkText().split('\n').filter((l) => l !== '');
  if (lines.length === 0) return show('The program has not started yet.', '');
  const places = program.checkPlaces().split('\n').filter((l) => l !== '').map((l) => l.split(' ').map(Number));
  text.hidden = true;
  text.textContent = '';
  findings.hidden = false;
  said.textContent = places.length === 0 ? 'Check finds nothing wrong:'
    : 'Check finds ' + places.length + (places.length === 1 ? ' thing' : ' things') + '; tap one to ring its place:';
  findings.replaceChildren(...lines.map((line, k) => {
    const li = document.createElement('li');
    if (k < places.length) {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'finding';
      b.textContent = line;
      b.addEventListener('click', () => {
        uncoverCanvas();
        program.ringPlace(places[k][0], places[k][1]);
      });
      li.append(b);
    } else {
      li.textContent = line;
    }
    return li;
  }));
});

// The vector files to choose from: the exercise's own, then the person's
// files; the choice is kept while it is still there.
function offerVectors() {
  const kept = choice.value;
  const offered = [];
  const linked = exerciseVectors();
  if (linked) offered.push({ label: linked.name + ' (the exercise)', path: linked.path, name: linked.name });
  for (const f of storedFiles()) offered.push({ label: f.name, path: f.path, name: f.name });
  choice.replaceChildren(...offered.map((o) => {
    const option = document.createElement('option');
    option.value = o.path;
    option.textContent = o.label;
    option.dataset.name = o.name;
    return option;
  }));
  if (offered.some((o) => o.path === kept)) choice.value = kept;
}
choice.addEventListener('focus', offerVectors);
choice.addEventListener('pointerdown', offerVectors);

$('panel-test').addEventListener('click', () => {
  offerVectors();
  const option = choice.selectedOptions[0];
  if (!option) return show('Choose a vector file first: the exercise names none, and Files has none.', '');
  const report = program.testText(option.value, option.dataset.name);
  if (report === '') return show('The program has not started yet.', '');
  show('The circuit on screen against ' + option.dataset.name + ':', report);
});

// Once the files are known, the choice shows them.
export const vectorsChanged = offerVectors;
