import { afterEach, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  ATTRIBUTE_ROWS,
  modifyBaseAttribute,
  modifyHpModification,
  nextRollMode,
} from "../../../../web/src/rules/sheet/attributes.js";
import {
  defenseRollEntry,
  displayedDefense,
  hasArmorAndShield,
  lowerForceField,
} from "../../../../web/src/rules/sheet/defense.js";
import {
  AURA_OF_COURAGE_TEXT,
  conditionChips,
  prepareShownCharacter,
  racialEffectEntries,
  removeResistanceType,
  syncShownCharacter,
  toggleRacialEffect,
} from "../../../../web/src/rules/sheet/racialEffects.js";
import { editIdentity, identityProblem, socialTitle } from "../../../../web/src/rules/sheet/resources.js";
import {
  longRest,
  resetRacialToggles,
  shortRest,
  shortRestCandidates,
} from "../../../../web/src/rules/sheet/rests.js";
import {
  applySkillTestResult,
  canSkillExhaust,
  skillMatchesFilter,
  skillOwnTest,
  skillTestRefusal,
  toggleSkillExhausted,
} from "../../../../web/src/rules/sheet/skills.js";
import { chooseSpecialization } from "../../../../web/src/rules/sheet/specialization.js";
import {
  endUnwaveringProtection,
  hpTone,
  rechargePromptText,
  rechargeSkillWithFocus,
  setFocusFromPip,
  setMaxFocus,
  spendFocus,
} from "../../../../web/src/rules/sheet/vitals.js";
import { monkRestFocus } from "../../../../web/src/rules/skills/monk.js";
import { told } from "../../helpers/dialogs.js";
import { makeCharacter } from "../../fixtures/characters.js";

const ATTRS = { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 };

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

const NOW = 1_700_000_000_000;

describe("canSkillExhaust", () => {
  const cases = [
    [["Rest"], true],
    [["Fail", "Spell"], true],
    [["Rest", "Focus"], true],
    [["Passive"], false],
    [["Focus", "Spell"], false],
    [[], false],
    [undefined, false],
  ];
  for (const [tags, expected] of cases) {
    test(`${JSON.stringify(tags)} → ${expected}`, () => assert.equal(canSkillExhaust(tags), expected));
  }
});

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

describe("monkRestFocus", () => {
  const cases = [
    // name, focus, skills, conditions, maxFocus, n, expected
    ["Righteous respite and Awareness at Focus 1 on a short rest", 1, ["Righteous respite", "Awareness"], [], undefined, 1, 3],
    ["the same, capped by a lower maximum Focus", 1, ["Righteous respite", "Awareness"], [], 2, 1, 2],
    ["Righteous respite on a long rest at Focus 0", 0, ["Righteous respite"], [], undefined, 2, 2],
    ["Righteous respite does nothing at Focus 2", 2, ["Righteous respite"], [], undefined, 2, 2],
    ["Cursed blocks Righteous respite, not Awareness", 1, ["Righteous respite", "Awareness"], ["Cursed"], undefined, 1, 2],
    ["no rest skills: Focus unchanged", 3, [], [], undefined, 2, 3],
    ["Awareness at the maximum stays there", 6, ["Awareness"], [], undefined, 1, 6],
  ];
  for (const [name, focus, names, conditions, maxFocus, n, expected] of cases) {
    test(name, () => {
      const character = hero({ focus, maxFocus, activeConditions: conditions, skills: names.map((s) => skill(s, ["Passive"])) });
      assert.equal(monkRestFocus(character, n), expected);
    });
  }
});

describe("Focus spending", () => {
  const cases = [
    [5, 6, "Automatic Critical!", false, 5, "Not enough Focus! You have 5, but need 6."],
    [6, 6, "Automatic Critical!", true, 0, "Spent 6 Focus on: Automatic Critical!. Remaining Focus: 0"],
    [3, 2, "Advantage on test", true, 1, "Spent 2 Focus on: Advantage on test. Remaining Focus: 1"],
    [0, 1, "Avoid test failure penalty", false, 0, "Not enough Focus! You have 0, but need 1."],
  ];
  for (const [focus, amount, reason, ok, after, message] of cases) {
    test(`${amount} with ${focus} Focus`, () => {
      const character = hero({ focus });
      const { result, alerts } = told(() => spendFocus(character, amount, reason));
      assert.equal(result !== null, ok);
      assert.deepEqual(alerts, [message]);
      assert.equal((result ?? character).focus, after);
      assert.equal(character.focus, focus, "the record passed in is never changed");
    });
  }

  describe("recharge for 4 Focus", () => {
    const exhausted = skill("Fury", ["Rest"], { exhausted: true, className: "Fighter" });
    const spent = skill("Sacrifice", ["Focus"], { exhausted: true, className: "Warlock" });

    test("readies the chosen skill and costs 4", () => {
      const { result, alerts } = told(() => rechargeSkillWithFocus(hero({ focus: 5, skills: [exhausted, spent] }), spent.id));
      assert.deepEqual(alerts, []);
      assert.equal(result.focus, 1);
      assert.deepEqual(result.skills.map((s) => s.exhausted), [true, false]);
    });

    const refusals = [
      ["below 4 Focus", 3, exhausted.id, "Not enough Focus. You need 4 Focus."],
      ["a skill that is not exhausted", 4, "unknown", "Invalid skill selection."],
    ];
    for (const [name, focus, id, message] of refusals) {
      test(name, () => {
        assert.deepEqual(told(() => rechargeSkillWithFocus(hero({ focus, skills: [exhausted] }), id)), { result: null, alerts: [message] });
      });
    }

    test("the question lists each exhausted skill with its class", () => {
      assert.equal(
        rechargePromptText([exhausted, spent]),
        "Choose an exhausted skill to recharge (4 Focus):\n1. Fury (Fighter)\n2. Sacrifice (Warlock)",
      );
    });
  });
});

describe("Focus pips and the maximum", () => {
  const cases = [
    // focus, maxFocus, pip, expected focus (null: unchanged record)
    [2, 6, 4, 4],
    [4, 6, 4, 3],
    [1, 6, 1, 0],
    [0, 6, 6, 6],
    [2, 3, 4, null],
    [2, undefined, 6, 6],
  ];
  for (const [focus, maxFocus, pip, expected] of cases) {
    test(`pip ${pip} at Focus ${focus} (max ${maxFocus ?? "missing"})`, () => {
      const character = hero({ focus, maxFocus });
      const after = setFocusFromPip(character, pip);
      if (expected === null) {
        assert.equal(after, character);
      } else {
        assert.equal(after.focus, expected);
        assert.equal(after.manualFocusOverride, true);
      }
    });
  }

  const sliderCases = [
    [5, 3, 3, 3],
    [2, 4, 4, 2],
    [5, 0, 0, 0],
  ];
  for (const [focus, value, maxFocus, expectedFocus] of sliderCases) {
    test(`slider ${value} at Focus ${focus}`, () => {
      const after = setMaxFocus(hero({ focus }), value);
      assert.equal(after.maxFocus, maxFocus);
      assert.equal(after.focus, expectedFocus);
    });
  }
});

describe("permanent modifications", () => {
  const cases = [
    ["STR 5 cannot rise", "STR", 5, 1, 5],
    ["STR 1 cannot fall", "STR", 1, -1, 1],
    ["DEX 3 rises to 4", "DEX", 3, 1, 4],
  ];
  for (const [name, code, value, delta, expected] of cases) {
    test(name, () => {
      const character = hero({ attributes: { ...ATTRS, [code]: value } });
      const after = modifyBaseAttribute(character, code, delta);
      assert.equal(after.attributes[code], expected);
      if (expected === value) assert.equal(after, character);
    });
  }

  test("lowering CON recomputes maximum HP and pulls current HP down with it", () => {
    // Elf, level 1: 2 × CON + 2.
    const after = modifyBaseAttribute(hero({ maxHp: 8, currentHp: 8 }), "CON", -1);
    assert.deepEqual([after.maxHp, after.currentHp], [6, 6]);
  });

  test("the HP modification is unbounded and counts in the maximum", () => {
    let character = hero({ maxHp: 8, currentHp: 8 });
    for (let i = 0; i < 10; i += 1) character = modifyHpModification(character, -1);
    assert.equal(character.hpModification, -10);
    assert.deepEqual([character.maxHp, character.currentHp], [1, 1]);
    character = modifyHpModification(character, 20);
    assert.deepEqual([character.hpModification, character.maxHp, character.currentHp], [10, 18, 1]);
  });

  test("an unknown attribute is refused", () => {
    assert.throws(() => modifyBaseAttribute(hero(), "LUCK", 1), /Unknown attribute "LUCK"/);
  });
});

describe("Defense shown on the sheet", () => {
  const cases = [
    ["gear alone", { defense: 2 }, 2],
    ["magic armor above gear", { defense: 2, magicArmorDefense: 4 }, 4],
    ["holy armor", { defense: 1, holyArmorDefense: 4 }, 4],
    ["iron body without its condition does not count", { defense: 1, ironBodyDefense: 5 }, 1],
    ["iron body with its condition", { defense: 1, ironBodyDefense: 5, activeConditions: ["Iron body"] }, 5],
    ["force field without its condition does not count", { defense: 2, forceFieldDefense: 3 }, 2],
    ["force field with its condition", { defense: 2, forceFieldDefense: 3, activeConditions: ["Force field"] }, 3],
    ["wild shape with the defense feature ignores everything else", { defense: 2, magicArmorDefense: 5, wildShape: { isActive: true, features: ["defense"] } }, 3],
    ["wild shape without it", { defense: 2, wildShape: { isActive: true, features: [] } }, 0],
    ["nothing at all", {}, 0],
  ];
  for (const [name, extra, score] of cases) {
    test(name, () => {
      const shown = displayedDefense(hero(extra));
      assert.equal(shown.score, score);
      assert.equal(shown.gear, extra.defense ?? 0);
    });
  }

  test("force field −1 at 1 ends the condition", () => {
    const after = lowerForceField(hero({ forceFieldDefense: 1, activeConditions: ["Force field", "Hasted"] }));
    assert.equal(after.forceFieldDefense, 0);
    assert.deepEqual(after.activeConditions, ["Hasted"]);
  });
});

describe("the Defense roll", () => {
  const armour = { id: "eq_armor", name: "Chain mail", category: "Armor", defenseValue: 3 };
  const shield = { id: "eq_shield", name: "Round shield", category: "Shield", defenseValue: 1 };

  const cases = [
    [3, 2, false, true, "SUCCESS! Defense roll 2 <= 3. Reduce Normal/Silver damage by 2."],
    [3, 3, false, true, "SUCCESS! Defense roll 3 <= 3. Reduce Normal/Silver damage by 3."],
    [3, 1, true, true, "SUCCESS! Defense roll 1 <= 3. All damage negated."],
    [3, 1, false, true, "SUCCESS! Defense roll 1 <= 3. Reduce Normal/Silver damage by 1."],
    [3, 4, true, false, "FAILURE! Defense roll 4 > 3. No damage reduction."],
  ];
  for (const [score, die, armorAndShield, success, details] of cases) {
    test(`die ${die} against ${score}${armorAndShield ? " with armour and shield" : ""}`, () => {
      const entry = defenseRollEntry(score, die, armorAndShield, NOW);
      assert.equal(entry.details, details);
      assert.equal(entry.label, `Defense Roll (TN ${score})`);
      assert.deepEqual(
        [entry.dieType, entry.attributeTested, entry.targetNumber, entry.isSuccess, entry.isFailure, entry.isCritical, entry.total],
        ["test", "Defense", score, success, !success, false, die],
      );
    });
  }

  test("armour and shield count only while the shield is held in the off hand", () => {
    assert.equal(hasArmorAndShield(hero({ equippedItems: [armour, shield] })), false);
    assert.equal(hasArmorAndShield(hero({ equippedItems: [armour, shield], offHandAttackId: "shield:eq_shield" })), true);
    assert.equal(hasArmorAndShield(hero({ equippedItems: [shield], offHandAttackId: "shield:eq_shield" })), false);
  });
});

describe("social titles", () => {
  const cases = [
    [0, "Farmer / Peasant"],
    [1, "Apprentice / Private"],
    [9, "Count / Colonel / Master of Ceremonies"],
    [10, "Archon / Archbishop"],
    [11, "Duke / Marquis / General"],
    [13, "Duke / Marquis / General"],
    [14, "Royal Family / Patriarch"],
    [15, "Emperor / King / Monarch"],
    [16, ""],
    [-1, ""],
  ];
  for (const [level, title] of cases) {
    test(`level ${level}`, () => assert.equal(socialTitle(level), title));
  }
});

describe("hit point colours", () => {
  const cases = [
    [0, 10, "dead"],
    [-4, 10, "dead"],
    [5, 10, "wounded"],
    [1, 3, "wounded"],
    [6, 10, "healthy"],
    [2, 3, "healthy"],
  ];
  for (const [current, max, tone] of cases) {
    test(`${current}/${max}`, () => assert.equal(hpTone(current, max), tone));
  }

  test("ending the Unwavering protection at 0 HP makes the character Dying and drops Mind over body", () => {
    const after = endUnwaveringProtection(hero({ currentHp: 0, unwaveringActive: true, activeConditions: ["Mind over body"] }));
    assert.deepEqual(after.activeConditions, ["Dying"]);
    assert.equal(after.unwaveringActive, false);
  });
});

describe("roll mode", () => {
  const cases = [
    ["normal", "advantage", "advantage"],
    ["advantage", "advantage", "normal"],
    ["advantage", "disadvantage", "disadvantage"],
    ["disadvantage", "disadvantage", "normal"],
  ];
  for (const [current, pressed, expected] of cases) {
    test(`${pressed} pressed while ${current}`, () => assert.equal(nextRollMode(current, pressed), expected));
  }

  test("the six attribute rows are labelled in order", () => {
    assert.deepEqual(ATTRIBUTE_ROWS.map((row) => row.label), [
      "Strength (STR)", "Dexterity (DEX)", "Constitution (CON)", "Intelligence (INT)", "Wisdom (WIS)", "Charisma (CHA)",
    ]);
  });
});

describe("identity editing", () => {
  const cases = [
    ["name", "  Mira Thorn  ", true, "Mira Thorn"],
    ["name", "   ", false, undefined],
    ["playerName", "", true, ""],
    ["playerName", " Sam ", true, "Sam"],
  ];
  for (const [field, text, ok, saved] of cases) {
    test(`${field} ${JSON.stringify(text)}`, () => {
      const next = editIdentity(hero({ playerName: "Player 1" }), field, text);
      assert.equal(next !== null, ok);
      if (ok) assert.equal(next[field], saved);
      assert.equal(identityProblem(field, text), ok ? null : "A character needs a name.");
    });
  }
});

describe("skills on the sheet", () => {
  const ready = skill("Fury", ["Rest"]);
  const tired = skill("Lunge", ["Fail"], { exhausted: true });
  const passive = skill("Tough", ["Passive"]);
  const spell = skill("Fireball", ["Rest", "Spell"], { exhausted: true });
  const sacrifice = skill("Sacrifice", ["Focus"], { exhausted: true });
  const all = [ready, tired, passive, spell, sacrifice];

  const filterCases = [
    ["ALL", ["Fury", "Lunge", "Tough", "Fireball", "Sacrifice"]],
    ["Available", ["Fury", "Sacrifice"]],
    ["Exhausted", ["Lunge", "Fireball"]],
    ["Spell", ["Fireball"]],
  ];
  for (const [filter, names] of filterCases) {
    test(`filter ${filter}`, () => assert.deepEqual(all.filter((s) => skillMatchesFilter(s, filter)).map((s) => s.name), names));
  }

  const toggleCases = [
    ["a Rest skill is exhausted", ready, true],
    ["a Fail skill is readied", tired, false],
    ["a passive skill has no box", passive, false],
    ["Regrowth has its own rule", skill("Regrowth", ["Rest", "Spell"]), false],
  ];
  for (const [name, entry, exhausted] of toggleCases) {
    test(name, () => {
      const character = hero({ skills: [entry] });
      const after = toggleSkillExhausted(character, entry.id);
      assert.equal(after.skills[0].exhausted, exhausted);
      if (entry.exhausted === exhausted) assert.equal(after, character);
    });
  }

  const testCases = [
    ["a Focus skill costs its focusCost", skill("Smite", ["Focus"], { focusCost: 2, description: "Call down light: you make a WIS test." }), { attribute: "WIS", cost: 2, mode: null }],
    ["a Focus skill without focusCost costs 1", skill("Bolt", ["Focus", "Spell"], { description: "You make an INT test." }), { attribute: "INT", cost: 1, mode: null }],
    ["a Rest skill's test is free", skill("Fury", ["Rest"], { focusCost: 1, description: "Make a STR test." }), { attribute: "STR", cost: 0, mode: null }],
    ["a passive skill that names a test", skill("Lore", ["Passive"], { description: "When you recall history, you make an INT roll." }), { attribute: "INT", cost: 0, mode: null }],
    ["no test in the text", skill("Tough", ["Passive"], { description: "You endure." }), null],
    ["Duelist keeps its own rule", skill("Duelist", ["Focus"], { description: "Make a DEX test." }), null],
    ["a racial action has its own button", skill("Charming presence", ["Focus"], { origin: "Race", racialAction: "charming", description: "Make a CHA test." }), null],
    ["a racial trait with advantage", skill("Keen", ["Passive"], { origin: "Race", description: "You make a WIS test with advantage to spot traps." }), { attribute: "WIS", cost: 0, mode: "advantage" }],
  ];
  for (const [name, entry, expected] of testCases) {
    test(name, () => assert.deepEqual(skillOwnTest(entry), expected));
  }

  const resultCases = [
    // name, tags, focus, cost, result, expected focus, exhausted
    ["a Rest skill is exhausted after its test", ["Rest"], 2, 0, { isSuccess: true, isCritical: false }, 2, true],
    ["a Fail skill stays ready on a success", ["Fail"], 2, 0, { isSuccess: true, isCritical: false }, 2, false],
    ["a Fail skill is exhausted on a failure", ["Fail"], 2, 0, { isSuccess: false, isCritical: false }, 2, true],
    ["a Focus skill pays its cost", ["Focus"], 3, 2, { isSuccess: false, isCritical: false }, 1, false],
    ["a critical refunds 1 Focus below the maximum", ["Focus"], 3, 1, { isSuccess: true, isCritical: true }, 3, false],
  ];
  for (const [name, tags, focus, cost, result, expectedFocus, exhausted] of resultCases) {
    test(name, () => {
      const entry = skill("Probe", tags);
      const after = applySkillTestResult(hero({ focus, skills: [entry] }), entry.id, result, cost);
      assert.equal(after.focus, expectedFocus);
      assert.equal(after.skills[0].exhausted, exhausted);
    });
  }

  test("a free critical at the maximum Focus changes nothing", () => {
    const entry = skill("Probe", ["Passive"]);
    const character = hero({ focus: 6, skills: [entry] });
    assert.equal(applySkillTestResult(character, entry.id, { isSuccess: true, isCritical: true }, 0), character);
  });

  const refusalCases = [
    ["not enough Focus", hero({ focus: 0 }), skill("Bolt", ["Focus"]), 1, "Not enough Focus."],
    ["wild shape", hero({ focus: 3, wildShape: { isActive: true } }), skill("Bolt", ["Focus"]), 1, "Skills cannot be used while in Wild shape."],
    ["exhausted", hero({ focus: 3 }), skill("Fury", ["Rest"], { exhausted: true }), 0, "Fury is exhausted."],
    ["ready", hero({ focus: 1 }), skill("Bolt", ["Focus"]), 1, null],
  ];
  for (const [name, character, entry, cost, message] of refusalCases) {
    test(`test refused: ${name}`, () => assert.equal(skillTestRefusal(character, entry, cost), message));
  }
});

describe("racial effects and their switches", () => {
  test("a Dark elf switches each resistance alone; darkvision and vulnerability have no switch", () => {
    const elf = hero({ race: "Dark elf", darkElfResistances: ["Fire", "Cold"], darkElfVulnerability: "Acid" });
    const off = toggleRacialEffect(elf, "Resistant to Cold (Dark elf)");
    assert.deepEqual(off.darkElfDisabledEffects, ["Resistant to Cold (Dark elf)"]);
    assert.deepEqual(
      racialEffectEntries(off).map((e) => [e.text, e.toggleable, e.enabled]),
      [
        ["Darkvision (Dark elf)", false, true],
        ["Resistant to Fire (Dark elf)", true, true],
        ["Resistant to Cold (Dark elf)", true, false],
        ["Vulnerable to Acid (Dark elf)", false, true],
      ],
    );
    assert.deepEqual(toggleRacialEffect(off, "Resistant to Cold (Dark elf)").darkElfDisabledEffects, []);
    assert.equal(toggleRacialEffect(elf, "Darkvision (Dark elf)"), elf);
  });

  const fieldCases = [
    ["Draconian", { draconianElement: "Fire" }, "Immune to Fire (Draconian)", "draconianImmunityEnabled"],
    ["Genasi", { genasiElement: "Cold" }, "Resistant to Cold (Genasi)", "genasiResistanceEnabled"],
    ["Holy-blooded", {}, "Resistant to Chaos (Holy-blooded)", "holyBloodedResistanceEnabled"],
    ["Unholy-blooded", {}, "Resistant to Chaos (Unholy-blooded)", "unholyBloodedResistanceEnabled"],
  ];
  for (const [race, extra, text, field] of fieldCases) {
    test(`${race}: ${text}`, () => {
      const character = hero({ race, ...extra });
      assert.deepEqual(racialEffectEntries(character), [{ text, toggleable: true, enabled: true }]);
      const off = toggleRacialEffect(character, text);
      assert.equal(off[field], false);
      assert.deepEqual(racialEffectEntries(off), [{ text, toggleable: true, enabled: false }]);
      assert.equal(toggleRacialEffect(off, text)[field], true);
    });
  }

  test("the Captain's aura has a switch of its own", () => {
    const captain = hero({ skills: [skill("Aura of courage", ["Passive"])] });
    assert.deepEqual(racialEffectEntries(captain), [{ text: AURA_OF_COURAGE_TEXT, toggleable: true, enabled: true }]);
    assert.equal(toggleRacialEffect(captain, AURA_OF_COURAGE_TEXT).auraOfCourageEnabled, false);
  });

  test("resistance types replace the resistance condition chip; removing the last ends the condition", () => {
    const character = hero({ activeConditions: ["Resistant to Damage", "Hasted"], resistanceDamageTypes: ["Fire", "Cold"] });
    assert.deepEqual(conditionChips(character), ["Hasted"]);
    const one = removeResistanceType(character, "Fire");
    assert.deepEqual([one.resistanceDamageTypes, one.activeConditions], [["Cold"], ["Resistant to Damage", "Hasted"]]);
    const none = removeResistanceType(one, "Cold");
    assert.deepEqual([none.resistanceDamageTypes, none.activeConditions], [[], ["Hasted"]]);
    assert.deepEqual(conditionChips(hero({ activeConditions: ["Resistant to Damage"] })), ["Resistant to Damage"]);
  });
});

describe("racial choices when the sheet shows a character", () => {
  const saved = globalThis.prompt;
  const asked = [];
  function answer(...answers) {
    asked.length = 0;
    globalThis.prompt = (message) => {
      asked.push(message.split("\n")[0]);
      return answers.length ? answers.shift() : null;
    };
  }
  afterEach(() => {
    globalThis.prompt = saved;
  });

  test("a Genasi without an element is asked before the bolt is made, and the bolt takes the answer", () => {
    answer("2");
    const shown = prepareShownCharacter(hero({ race: "Genasi" }));
    assert.deepEqual(asked, ["Genasi element"]);
    assert.equal(shown.genasiElement, "Cold");
    const bolt = shown.skills.find((s) => s.name === "Elemental bolt");
    assert.equal(bolt.damageType, "Cold");
    assert.equal(bolt.origin, "Race");
  });

  test("a cancelled Genasi question makes no bolt, so the next showing asks again", () => {
    answer();
    const character = hero({ race: "Genasi" });
    const shown = prepareShownCharacter(character);
    assert.equal(shown, character);
    assert.equal(syncShownCharacter(shown), shown);
    answer("1");
    assert.equal(prepareShownCharacter(shown).genasiElement, "Acid");
    assert.deepEqual(asked, ["Genasi element"]);
  });

  test("a Genasi owning a Cold bolt is repaired without a question", () => {
    answer();
    const bolt = { id: "race_genasi_bolt_1", name: "Elemental bolt", origin: "Race", damageType: "Cold", typeTags: ["Focus", "Spell"] };
    const shown = prepareShownCharacter(hero({ race: "Genasi", skills: [bolt] }));
    assert.deepEqual(asked, []);
    assert.equal(shown.genasiElement, "Cold");
  });

  test("other races get their racial entries and nothing is asked when nothing is missing", () => {
    answer();
    const shown = prepareShownCharacter(hero({ race: "Halfling" }));
    assert.deepEqual(asked, []);
    assert.deepEqual(shown.skills.map((s) => s.name).sort(), ["Acrobat", "Brave"]);
    assert.equal(prepareShownCharacter(shown), shown);
  });
});

describe("specialization", () => {
  test("an eligible choice is kept and adds its abilities as specialization skills, skipping owned names", () => {
    const character = hero({
      classLevels: { Cleric: 2, Diplomatic: 2, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 },
      skills: [skill("Awareness", ["Passive"])],
    });
    const { result, alerts } = told(() => chooseSpecialization(character, "Oracle", NOW));
    assert.deepEqual(alerts, []);
    assert.equal(result.specialization, "Oracle");
    const added = result.skills.slice(1);
    assert.deepEqual(added.map((s) => [s.name, s.origin, s.exhausted, s.id]), [
      ["Fortune telling", "Specialization", false, `spec_fortune_telling_${NOW}`],
    ]);
  });

  const refusals = [
    ["requirements not met", { classLevels: { Cleric: 2, Diplomatic: 1 } }, "Oracle"],
    ["one already chosen", { classLevels: { Cleric: 4 }, specialization: "Exarch" }, "Exarch"],
    ["unknown name", { classLevels: { Cleric: 4 } }, "Pope"],
  ];
  for (const [name, extra, choice] of refusals) {
    test(`refused: ${name}`, () => {
      assert.deepEqual(told(() => chooseSpecialization(hero(extra), choice, NOW)), {
        result: null,
        alerts: ["That specialization is not open to this character."],
      });
    });
  }
});
