// The printed sheet's sections, built as blocks from the sheet data and placed on pages: the
// character and its numbers first, with empty boxes to keep hit points, Focus and coins in
// pencil, then attacks, conditions, skills, equipment, followers and background.
import { INK, MUTED, RULE, SHADE, blockBuilder, layoutPages, lineHeight, withFooters, wrapText } from "./layout.js";

const BODY = 7.5;
const SMALL = 6.5;
const BOX = 3.4;
const BOX_GAP = 0.9;

function identityBlock(identity, width, measure) {
  const b = blockBuilder(width, measure);
  b.place(`Level ${identity.level}`, { x: width, y: 0.5, size: 14, bold: true, align: "right" });
  const nameRoom = width - measure(`Level ${identity.level}`, 14, true) - 6;
  b.paragraph(identity.name, { size: 18, bold: true, wrap: nameRoom });
  b.gap(0.6);
  const lineage = [identity.race, identity.classes].filter(Boolean).join(" · ");
  if (lineage) b.paragraph(lineage, { size: 10 });
  const details = [
    identity.specialization ? `Specialization: ${identity.specialization}` : "",
    `Player: ${identity.player || "—"}`,
    `Social level ${identity.social}`,
  ].filter(Boolean).join("   ·   ");
  b.paragraph(details, { size: BODY, color: MUTED });
  b.gap(1);
  b.rule(0, b.y, width, { color: INK, lineWidth: 0.4 });
  return b.done({ splittable: false });
}

function boxTitle(b, x, width, title, note) {
  b.place(title, { x: x + 2, y: 1.5, size: 7, bold: true });
  if (note) b.place(note, { x: x + width - 2, y: 1.5, size: SMALL, color: MUTED, align: "right" });
}

// Hit points: one empty box per point of the maximum, to cross out as damage is taken.
function hpBoxes(b, x, width, vitals) {
  const perRow = Math.max(1, Math.floor((width - 4 + BOX_GAP) / (BOX + BOX_GAP)));
  const count = Math.max(1, vitals.maxHp);
  for (let i = 0; i < count; i += 1) {
    const row = Math.floor(i / perRow);
    const col = i % perRow;
    b.rect(x + 2 + col * (BOX + BOX_GAP), 6 + row * (BOX + BOX_GAP), BOX, BOX, { stroke: RULE });
  }
  return 6 + Math.ceil(count / perRow) * (BOX + BOX_GAP);
}

function vitalsBlock(vitals, width, measure) {
  const b = blockBuilder(width, measure);
  const gap = 3;
  const widths = [width * 0.44, width * 0.2, width * 0.17];
  widths.push(width - widths.reduce((a, c) => a + c, 0) - 3 * gap);
  const xs = widths.map((_, i) => widths.slice(0, i).reduce((a, c) => a + c + gap, 0));
  const boxesEnd = hpBoxes(b, xs[0], widths[0], vitals);
  const height = Math.max(24, boxesEnd + 9);
  widths.forEach((w, i) => b.rect(xs[i], 0, w, height, { stroke: INK, lineWidth: 0.35 }));

  boxTitle(b, xs[0], widths[0], "HIT POINTS", `Max ${vitals.maxHp}`);
  b.place("Now:", { x: xs[0] + 2, y: height - 6, size: BODY });
  b.rule(xs[0] + 10, height - 2.2, xs[0] + 30, { color: INK });
  b.place(`Printed at ${vitals.currentHp} / ${vitals.maxHp}`, { x: xs[0] + widths[0] - 2, y: height - 5.6, size: SMALL, color: MUTED, align: "right" });

  boxTitle(b, xs[1], widths[1], "FOCUS", `Max ${vitals.maxFocus}`);
  const step = (widths[1] - 4) / 6;
  for (let i = 0; i < 6; i += 1) {
    const cx = xs[1] + 2 + step * (i + 0.5);
    b.circle(cx, 11, Math.min(2.3, step / 2 - 0.4), { stroke: INK, fill: i < vitals.maxFocus ? null : SHADE });
    b.place(String(i + 1), { x: cx, y: 14.5, size: SMALL, color: MUTED, align: "center" });
  }
  b.place(`Printed at ${vitals.focus}`, { x: xs[1] + widths[1] / 2, y: height - 5.6, size: SMALL, color: MUTED, align: "center" });

  boxTitle(b, xs[2], widths[2], "DEFENSE");
  b.place(String(vitals.defense), { x: xs[2] + widths[2] / 2, y: 6, size: 20, bold: true, align: "center" });
  b.place(`Gear ${vitals.gearDefense}`, { x: xs[2] + widths[2] / 2, y: 15, size: SMALL, color: MUTED, align: "center" });
  if (vitals.defense > 0) b.place(`Roll 1d6 ≤ ${vitals.defense}`, { x: xs[2] + widths[2] / 2, y: height - 5.6, size: SMALL, color: MUTED, align: "center" });

  boxTitle(b, xs[3], widths[3], "COINS");
  b.place(String(vitals.coins), { x: xs[3] + widths[3] / 2, y: 6, size: 16, bold: true, align: "center" });
  b.rule(xs[3] + 3, height - 3, xs[3] + widths[3] - 3, { color: INK });
  b.reach(height);
  return b.done({ splittable: false });
}

function attributesBlock(attributes, width, measure) {
  const b = blockBuilder(width, measure);
  const gap = 2;
  const w = (width - gap * (attributes.length - 1)) / attributes.length;
  attributes.forEach((attribute, i) => {
    const x = i * (w + gap);
    const cx = x + w / 2;
    b.rect(x, 0, w, 21, { stroke: INK, lineWidth: 0.35 });
    b.place(attribute.code, { x: cx, y: 1.2, size: 9, bold: true, align: "center" });
    b.place(attribute.label, { x: cx, y: 4.8, size: SMALL, color: MUTED, align: "center" });
    b.place(String(attribute.effective), { x: cx, y: 8, size: 18, bold: true, align: "center" });
    const under = attribute.effective !== attribute.base ? `${attribute.meaning} · base ${attribute.base}` : attribute.meaning;
    b.place(under, { x: cx, y: 16.6, size: SMALL, color: MUTED, align: "center" });
  });
  b.reach(21);
  return b.done({ splittable: false });
}

const ATTACK_COLUMNS = [0, 0.3, 0.4, 0.64, 0.86];

// One row of the attack table: each cell wraps inside its own column.
function attackRow(b, cells, { bold = false, size = BODY, color = INK } = {}) {
  const top = b.y;
  let bottom = top;
  cells.forEach((cell, i) => {
    const x = ATTACK_COLUMNS[i] * b.width;
    const room = (ATTACK_COLUMNS[i + 1] ?? 1) * b.width - x - 2;
    const strong = bold || i === 0;
    let at = top;
    for (const piece of wrapText(cell, room, (t) => b.measure(t, size, strong))) {
      b.place(piece, { x, y: at, size, bold: strong, color: i === 0 ? INK : color });
      at += lineHeight(size);
    }
    bottom = Math.max(bottom, at);
  });
  b.reach(bottom);
}

function attackBlocks(attacks, width, measure) {
  if (attacks.length === 0) return [];
  const head = blockBuilder(width, measure);
  attackRow(head, ["Attack", "Test", "Damage", "Kind", "Held"], { bold: true, size: SMALL, color: MUTED });
  head.rule(0, head.y + 0.3, width);
  head.gap(0.6);
  const rows = attacks.map((attack) => {
    const b = blockBuilder(width, measure);
    attackRow(b, [attack.name, attack.attribute, attack.damage, attack.kind, attack.hand]);
    if (attack.special) b.paragraph(attack.special, { x: 3, size: SMALL, color: MUTED });
    return b.done({ splittable: false });
  });
  return [head.done({ splittable: false }), ...rows];
}

function conditionsBlock(data, width, measure) {
  const b = blockBuilder(width, measure);
  b.paragraph(data.conditions.length > 0 ? data.conditions.join(", ") : "None", { size: BODY, prefix: "Conditions:" });
  if (data.effects.length > 0) b.paragraph(data.effects.join("; "), { size: SMALL, color: MUTED, prefix: "Active effects:" });
  // Room to note what happens at the table.
  for (let i = 0; i < 2; i += 1) {
    b.gap(5);
    b.rule(0, b.y, width);
  }
  return b.done({ splittable: false });
}

function skillBlock(skill, width, measure) {
  const b = blockBuilder(width, measure);
  const boxRoom = skill.exhaustible ? 4.2 : 0;
  if (skill.exhaustible) b.rect(0, 0.5, 2.8, 2.8, { stroke: INK, fill: skill.exhausted ? SHADE : null });
  const originWidth = skill.origin ? measure(skill.origin, SMALL, false) : 0;
  if (skill.origin) b.place(skill.origin, { x: width, y: 0.6, size: SMALL, color: MUTED, align: "right" });
  b.paragraph(skill.name, { x: boxRoom, wrap: width - boxRoom - originWidth - 2, size: 8.5, bold: true });
  const facts = [skill.tags.join(" · "), skill.focus, skill.damage.length > 0 ? `Damage: ${skill.damage.join(", ")}` : ""].filter(Boolean);
  if (facts.length > 0) b.paragraph(facts.join(" · "), { x: boxRoom, size: SMALL, bold: true, color: MUTED });
  if (skill.description) b.paragraph(skill.description, { x: boxRoom, size: SMALL });
  return b.done();
}

function itemBlock(item, width, measure) {
  const b = blockBuilder(width, measure);
  const right = `${item.category}${item.equipped ? " · equipped" : ""}`;
  b.place(right, { x: width, y: 0.4, size: SMALL, color: MUTED, align: "right" });
  const label = item.quantity > 1 ? `${item.quantity} × ${item.name}` : item.name;
  b.paragraph(label, { wrap: width - measure(right, SMALL, false) - 2, size: BODY, bold: true });
  if (item.notes && item.notes !== item.name) b.paragraph(item.notes, { x: 2, size: SMALL, color: MUTED });
  return b.done();
}

function followerBlock(follower, width, measure) {
  const b = blockBuilder(width, measure);
  b.rect(0, 0, width, lineHeight(8.5) + 0.8, { stroke: null, fill: SHADE });
  b.gap(0.4);
  b.paragraph(follower.name, { x: 1.5, size: 8.5, bold: true, wrap: width - 3 });
  b.gap(0.6);
  const source = [follower.type, follower.source, follower.recruited ? "" : "can be summoned"].filter(Boolean).join(" · ");
  if (source) b.paragraph(source, { size: SMALL, color: MUTED });
  const stats = [`HP ${follower.maxHp}`, follower.defense === null ? "" : `Defense ${follower.defense}`, follower.movement ? `Move ${follower.movement}` : ""];
  b.paragraph(stats.filter(Boolean).join("   "), { size: BODY, bold: true });
  if (follower.recruited && follower.maxHp > 0) {
    const perRow = Math.floor((width + BOX_GAP) / (BOX + BOX_GAP));
    const top = b.y + 0.4;
    for (let i = 0; i < follower.maxHp; i += 1) {
      b.rect((i % perRow) * (BOX + BOX_GAP), top + Math.floor(i / perRow) * (BOX + BOX_GAP), BOX, BOX);
    }
    b.reach(top + Math.ceil(follower.maxHp / perRow) * (BOX + BOX_GAP) + 0.4);
  }
  if (follower.attacks) b.paragraph(follower.attacks, { size: BODY, prefix: "Attacks:" });
  for (const trait of follower.traits) b.paragraph(trait.value, { size: SMALL, prefix: `${trait.label}:` });
  return b.done();
}

// "Secret: Huge regret or mistake": the label leads its own text, so a short answer takes one line.
function backgroundBlock(entry, width, measure) {
  const b = blockBuilder(width, measure);
  b.paragraph(entry.text, { size: BODY, prefix: `${entry.label}:` });
  return b.done();
}

/** The sections of the sheet, in print order. */
export function sheetSections(data, measure) {
  const each = (list, make) => (width) => list.map((entry) => make(entry, width, measure));
  return [
    { build: (width) => [identityBlock(data.identity, width, measure)] },
    { build: (width) => [vitalsBlock(data.vitals, width, measure), attributesBlock(data.attributes, width, measure)] },
    { title: "Attacks", build: (width) => attackBlocks(data.attacks, width, measure) },
    { title: "Conditions & effects", keep: true, build: (width) => [conditionsBlock(data, width, measure)] },
    { title: "Skills", columns: 2, build: each(data.skills, skillBlock) },
    { title: "Equipment & inventory", columns: 2, build: each(data.equipment, itemBlock) },
    { title: "Followers & companions", columns: 2, build: each(data.followers, followerBlock) },
    // The last section: set in two columns or run on between lines rather than start a page of its own.
    { title: "Background", fitColumns: true, flow: true, build: each(data.background, backgroundBlock) },
  ];
}

/**
 * The sheet's pages, ready to draw: every section placed, a footer on every page.
 * @param {object} data the sheet data of a character
 * @param {(text: string, size: number, bold: boolean) => number} measure
 * @param {string} [stamp] a line for the footer (the print date, when the player wants it)
 */
export function layoutSheet(data, measure, stamp = "") {
  const pages = layoutPages(sheetSections(data, measure), measure);
  const tail = [" · Vaelmoor character sheet", stamp].filter(Boolean).join(" · ");
  return withFooters(pages, data.identity.name, measure, tail);
}
