// The side panel's tabs on a touch screen held sideways (canvas_size.js
// says when): each opens the panel over the canvas at its part (the
// exercise panel, the files, the messages); the open one's tab closes it.
const buttons = [...document.querySelectorAll('#side-tabs button')];
let open = null;

function show(part) {
  open = part;
  document.body.classList.toggle('side-open', part !== null);
  for (const b of buttons) b.setAttribute('aria-expanded', String(b.dataset.part === part));
  if (part === null) return;
  const shown = document.getElementById(part);
  shown.hidden = false; // Messages before the first: an empty list
  shown.scrollIntoView({ block: 'start' });
}

for (const b of buttons) b.addEventListener('click', () => show(open === b.dataset.part ? null : b.dataset.part));

// What the page must say at once (the program stopped, and Start again):
// the panel opens at ELEMENT where it is behind tabs.
export function bringToSight(element) {
  if (!document.body.classList.contains('tabbed')) return;
  show(null);
  document.body.classList.add('side-open');
  element.scrollIntoView({ block: 'start' });
}

// The canvas wanted whole (a finding's ring is to be seen): the panel over
// it closes.
export function uncoverCanvas() {
  if (document.body.classList.contains('side-open')) show(null);
}
