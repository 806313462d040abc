import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  longRest,
  resetRacialToggles,
  shortRest,
  shortRestCandidates,
} from "../../../../web/src/rules/sheet/rests.js";
import { makeCharacter } from "../../fixtures/characters.js";

const ATTRS = { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 };

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

const NOW = 1_700_000_000_000;

describe("long rest", () => {
  const cases = [
    // name, HP before, max, die, CON, expected HP
    ["heals die + CON", 2, 12, 3, 3, 8],
    ["never above the maximum", 7, 8, 6, 5, 8],
    ["from below zero", -3, 10, 1, 2, 0],
  ];
  for (const [name, before, maxHp, die, con, expected] of cases) {
    test(name, () => {
      const character = hero({ currentHp: before, maxHp, attributes: { ...ATTRS, CON: con } });
      const { character: after, roll } = longRest(character, die, NOW);
      assert.equal(after.currentHp, expected);
      assert.equal(roll.total, die + con);
      assert.equal(roll.label, "Long Rest (1d6 + CON)");
      assert.equal(roll.dieType, "d6");
    });
  }

  test("clears every exhausted mark, whatever the tags", () => {
    const skills = [
      skill("Fury", ["Rest"], { exhausted: true }),
      skill("Lunge", ["Fail"], { exhausted: true }),
      skill("Odd", ["Passive"], { exhausted: true }),
      skill("Sacrifice", ["Focus"], { exhausted: true }),
      skill("Ready one", ["Rest"]),
    ];
    const { character } = longRest(hero({ skills }), 4, NOW);
    assert.deepEqual(character.skills.map((s) => s.exhausted), [false, false, false, false, false]);
  });

  test("ends long-rest conditions and consumables, keeps the rest, resets clone damage and race toggles", () => {
    const character = hero({
      race: "Draconian",
      draconianElement: "Fire",
      draconianImmunityEnabled: false,
      activeConditions: ["Fatigued", "Exhausted", "Blessed", "Cursed", "Hasted"],
      consumableConditions: ["Hasted"],
      temporaryEffects: [{ text: "+1 STR", expiresOnLongRest: true }, "Ward of thorns"],
      armyOfOne: { remaining: 2, summoned: 3, damageType: "Silver" },
    });
    const { character: after } = longRest(character, 2, NOW);
    assert.deepEqual(after.activeConditions, ["Cursed"]);
    assert.deepEqual(after.temporaryEffects, ["Ward of thorns"]);
    assert.deepEqual(after.armyOfOne, { remaining: 2, summoned: 3, damageType: "Normal" });
    assert.equal(after.draconianImmunityEnabled, true);
  });

  test("tells the player what happened, with the Scheming reminder only for its owners", () => {
    const plain = longRest(hero(), 4, NOW).message;
    assert.equal(plain, "Long Rest completed! Recovered +7 HP (4 roll + 3 CON). All skills have been recharged!");
    const schemer = longRest(hero({ skills: [skill("Scheming", ["Passive"])] }), 4, NOW).message;
    assert.ok(schemer.startsWith(plain));
    assert.ok(schemer.endsWith("Manually add 1 Focus if your rest was completely free of interruptions."));
  });

  test("a rolled die outside 1..6 is refused and the record is untouched", () => {
    const character = hero();
    assert.throws(() => longRest(character, 7, NOW), /one d6/);
    assert.equal(character.currentHp, 8);
  });
});

describe("short rest", () => {
  const exhaustedRest = skill("Fury", ["Rest"], { exhausted: true });
  const exhaustedFail = skill("Lunge", ["Fail"], { exhausted: true });
  const exhaustedPassive = skill("Odd", ["Passive"], { exhausted: true });
  const exhaustedFocus = skill("Sacrifice", ["Focus"], { exhausted: true });
  const skills = [exhaustedPassive, exhaustedRest, exhaustedFocus, exhaustedFail];

  test("offers only exhausted Rest and Fail skills, in order", () => {
    assert.deepEqual(shortRestCandidates(hero({ skills })).map((s) => s.name), ["Fury", "Lunge"]);
  });

  const cases = [
    ["the chosen skill is recharged", exhaustedFail.id, ["Odd", "Fury", "Sacrifice"], "Recovered +3 HP. Recharged skill: Lunge."],
    ["nothing chosen", null, ["Odd", "Fury", "Sacrifice", "Lunge"], "Recovered +3 HP. No skill recharged."],
    ["a skill whose tags do not allow it stays exhausted", exhaustedPassive.id, ["Odd", "Fury", "Sacrifice", "Lunge"], "Recovered +3 HP. No skill recharged."],
  ];
  for (const [name, chosen, stillExhausted, details] of cases) {
    test(name, () => {
      const { character, roll } = shortRest(hero({ skills, currentHp: 2 }), 3, chosen, NOW);
      assert.deepEqual(character.skills.filter((s) => s.exhausted).map((s) => s.name), stillExhausted);
      assert.equal(character.currentHp, 5);
      assert.deepEqual(
        { label: roll.label, dieType: roll.dieType, roll1: roll.roll1, total: roll.total, details: roll.details },
        { label: "Short Rest (1h)", dieType: "d6", roll1: 3, total: 3, details },
      );
    });
  }

  test("healing stops at the maximum and rest Focus applies", () => {
    const character = hero({ currentHp: 7, maxHp: 8, focus: 1, skills: [skill("Awareness", ["Passive"])] });
    const { character: after } = shortRest(character, 6, null, NOW);
    assert.equal(after.currentHp, 8);
    assert.equal(after.focus, 2);
  });
});

describe("race toggles reset by every rest", () => {
  const cases = [
    ["Draconian", { draconianImmunityEnabled: false }, { draconianImmunityEnabled: true }],
    ["Dark elf", { darkElfDisabledEffects: ["Resistant to Fire (Dark elf)"] }, { darkElfDisabledEffects: [] }],
    ["Genasi", { genasiResistanceEnabled: false }, { genasiResistanceEnabled: true }],
    ["Holy-blooded", { holyBloodedResistanceEnabled: false }, { holyBloodedResistanceEnabled: true }],
    ["Unholy-blooded", { unholyBloodedResistanceEnabled: false }, { unholyBloodedResistanceEnabled: true }],
  ];
  for (const [race, before, after] of cases) {
    test(race, () => {
      const reset = resetRacialToggles(hero({ race, ...before }));
      for (const [field, value] of Object.entries(after)) assert.deepEqual(reset[field], value);
      // The short rest applies the same reset.
      const rested = shortRest(hero({ race, ...before }), 1, null, NOW).character;
      for (const [field, value] of Object.entries(after)) assert.deepEqual(rested[field], value);
    });
  }

  test("another race's switches are left alone", () => {
    const character = hero({ race: "Elf", genasiResistanceEnabled: false });
    assert.equal(resetRacialToggles(character), character);
  });
});
