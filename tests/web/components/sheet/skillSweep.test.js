// Every class skill and every specialization ability, owned by one character: each builds its
// menu, and each action (prompts answered "1", confirms yes) changes the record, adds to the
// roll log, opens a screen or tells the player something.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../../web/src/data/classes.js";
import { VAELMOOR_SPECIALIZATIONS } from "../../../../web/src/data/specializations.js";
import { buildSkillActions } from "../../../../web/src/rules/skills/actions/menu.js";
import { SKILL_USES } from "../../../../web/src/rules/skills/uses.js";
import { BOX_USES } from "../../../../web/src/data/skillActions.js";
import { skillActionHandlers } from "../../../../web/src/components/sheet/skillActionRunner.js";
import { sheetRunner } from "../../../../web/src/components/sheet/sheetRunner.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { seeded } from "../../helpers/dice.js";

const templates = [
  ...VAELMOOR_CLASSES.flatMap((klass) => klass.skills.map((skill) => ({ ...skill }))),
  ...VAELMOOR_SPECIALIZATIONS.flatMap((spec) =>
    spec.abilities.map((ability) => ({ ...ability, id: `spec_${ability.name.toLowerCase().replace(/\s+/g, "_")}_1`, origin: "Specialization" }))),
];

function everySkillOwner() {
  return makeCharacter({
    totalLevel: 4,
    classLevels: classLevels({ Cleric: 1, Fighter: 1, Monk: 1, Warlock: 1 }),
    attributes: { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 },
    currentHp: 5,
    maxHp: 12,
    focus: 6,
    defense: 2,
    activeConditions: ["Shocked"],
    attacks: [
      { id: "unarmed", name: "Bare hands", weaponCategory: "bare-hands", attribute: "STR", isMelee: true },
      { id: "bow", name: "Longbow", isMelee: false, attribute: "DEX", weaponCategory: "two-handed-ranged" },
    ],
    followers: [{ id: "evenfall_servant_imp", name: "Evenfall Imp", baseName: "Evenfall Imp", isEvenfall: true, currentHp: 3, maxHp: 6 }],
    gadgets: [{ id: "g1", name: "Spark gauntlet", isWorn: true, deployed: true }],
    skills: templates.map((skill) => ({ ...skill, exhausted: false })),
  });
}

// The sheet's handlers over a real runner; without a dice roller each roll runs at once.
function handlersFor(character, { saved = () => {}, rolled = () => {}, opened = () => {}, dialog = () => {} }) {
  const runner = sheetRunner({ character, onUpdateCharacter: saved, onAddRoll: rolled, onOpenDiceRoller: opened, openClassDialog: dialog });
  return skillActionHandlers({ character, effective: character.attributes, runner, sameCharacterNow: () => character });
}

function runOne(character, skill, action, mode) {
  const seen = { updates: 0, rolls: 0, alerts: 0, dialogs: 0, opened: 0 };
  const saved = { prompt: globalThis.prompt, confirm: globalThis.confirm, alert: globalThis.alert };
  globalThis.prompt = () => "1";
  globalThis.confirm = () => true;
  globalThis.alert = () => (seen.alerts += 1);
  try {
    const handlers = handlersFor(character, {
      saved: () => (seen.updates += 1),
      rolled: () => (seen.rolls += 1),
      opened: () => (seen.opened += 1),
      dialog: () => (seen.dialogs += 1),
    });
    withRandomSource(seeded(7), () => handlers.runAction(skill, action, mode));
  } finally {
    Object.assign(globalThis, saved);
  }
  return seen;
}

test("every skill named by the table of uses and the box texts is a class skill or an ability", () => {
  const known = new Set(templates.map((skill) => skill.name));
  assert.deepEqual([...Object.keys(SKILL_USES), ...Object.keys(BOX_USES)].filter((name) => !known.has(name)), []);
});

describe("every skill's actions do something", () => {
  const character = everySkillOwner();
  for (const state of ["ready", "exhausted"]) {
    test(`${state} skills`, () => {
      const idle = [];
      for (const template of character.skills) {
        const skill = { ...template, exhausted: state === "exhausted" };
        const owner = { ...character, skills: character.skills.map((s) => (s.id === skill.id ? skill : s)) };
        const actions = buildSkillActions(owner, skill);
        for (const action of actions) {
          const seen = runOne(owner, skill, action, "normal");
          if (Object.values(seen).every((n) => n === 0)) idle.push(`${skill.name}: ${action.label}`);
        }
      }
      assert.deepEqual(idle, []);
    });
  }

  test("every skill whose box does more than mark it offers the same use in its menu", () => {
    const plainFlip = (owner, skill) => ({ ...owner, skills: owner.skills.map((s) => (s.id === skill.id ? { ...s, exhausted: true } : s)) });
    const through = (owner, run) => {
      const seen = { saved: [], rolls: 0, alerts: 0 };
      const saved = { prompt: globalThis.prompt, confirm: globalThis.confirm, alert: globalThis.alert };
      Object.assign(globalThis, { prompt: () => "1", confirm: () => true, alert: () => (seen.alerts += 1) });
      try {
        const handlers = handlersFor(owner, { saved: (next) => seen.saved.push(next), rolled: () => (seen.rolls += 1) });
        withRandomSource(seeded(3), () => run(handlers));
      } finally {
        Object.assign(globalThis, saved);
      }
      return seen;
    };
    const hidden = [];
    const differing = [];
    // Made items and times carry the clock: they are left out of the comparison.
    const drop = (record) => JSON.stringify(record, (key, value) => (key === "updatedAt" ? undefined : value)).replace(/\d{10,}/g, "");
    for (const template of character.skills) {
      const tags = template.typeTags ?? [];
      if (!(tags.includes("Rest") || tags.includes("Fail")) || ["Sacrifice", "Regrowth"].includes(template.name)) continue;
      const owner = { ...character, focus: 3 };
      const skill = owner.skills.find((s) => s.id === template.id);
      const box = through(owner, (handlers) => handlers.toggleExhaust(skill));
      const onlyMarks = box.alerts === 0 && box.rolls === 0 && box.saved.length === 1 && drop(box.saved[0]) === drop(plainFlip(owner, skill));
      if (onlyMarks) continue;
      const use = buildSkillActions(owner, skill).find((action) => action.kind === "box");
      if (!use) {
        hidden.push(skill.name);
        continue;
      }
      const menu = through(owner, (handlers) => handlers.runAction(skill, use, "normal"));
      const facts = (seen) => [seen.saved.map(drop).join(), seen.rolls, seen.alerts];
      if (JSON.stringify(facts(menu)) !== JSON.stringify(facts(box))) differing.push(skill.name);
    }
    assert.deepEqual([hidden, differing], [[], []]);
  });

  test("the exhaust box of every skill that has one does something", () => {
    const idle = [];
    for (const template of character.skills) {
      for (const exhausted of [false, true]) {
        const skill = { ...template, exhausted };
        const owner = { ...character, skills: character.skills.map((s) => (s.id === skill.id ? skill : s)) };
        const seen = { changed: 0 };
        const saved = { prompt: globalThis.prompt, confirm: globalThis.confirm, alert: globalThis.alert };
        Object.assign(globalThis, { prompt: () => "1", confirm: () => true, alert: () => (seen.changed += 1) });
        try {
          const handlers = handlersFor(owner, { saved: () => (seen.changed += 1), rolled: () => (seen.changed += 1) });
          withRandomSource(seeded(3), () => handlers.toggleExhaust(skill));
        } finally {
          Object.assign(globalThis, saved);
        }
        const tags = skill.typeTags ?? [];
        const hasBox = (tags.includes("Rest") || tags.includes("Fail")) && !["Sacrifice", "Regrowth"].includes(skill.name);
        if (hasBox && seen.changed === 0) idle.push(`${skill.name} (${exhausted ? "exhausted" : "ready"})`);
      }
    }
    assert.deepEqual(idle, []);
  });
});
