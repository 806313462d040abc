import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { applyDerivedStats } from "../../../../web/src/rules/character/pipeline.js";
import { calculateDefense } from "../../../../web/src/rules/core/rulesEngine.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { getActiveEffectTexts } from "../../../../web/src/rules/core/itemEffects.js";
import { rollAttack } from "../../../../web/src/rules/items/attacks.js";
import {
  buildGadget, designProblem, dismantleGadget, setFunctionMode, setGadgetDeployed, setGadgetWorn,
} from "../../../../web/src/rules/gadgets/gadgetModel.js";
import { automaticGadgetReaction, revertElementalDismissed, syncTinkerCharacter } from "../../../../web/src/rules/gadgets/tinkerRules.js";
import { tar, tsa, tt } from "../../../../web/src/rules/gadgets/shieldsAndElements.js";
import {
  divineMechlingHealing, gadgetExhaustToggle, gadgetSkillActions, performGadgetAction, sacrificeGadget,
} from "../../../../web/src/rules/gadgets/gadgetActions.js";
import { performSkillAction } from "../../../../web/src/rules/skills/actions/perform.js";
import { counterOf, explodeMine, lowerCounter } from "../../../../web/src/rules/gadgets/gadgetCounters.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";
import { faces } from "../../helpers/dice.js";

const FUNCTION_SKILLS = {
  tinker_mine: "Mine Functions",
  tinker_optical: "Optical Functions",
  tinker_gadgeteer: "Gadgeteer",
  tinker_defensive: "Defensive Functions",
  tinker_elemental_fire: "Fire Functions",
  tinker_life_saving: "Life-saving Functions",
  tinker_evasive: "Evasive Functions",
  tinker_tricky: "Tricky Functions",
  tinker_emotionductive: "Emotionductive Functions",
};

function tinker({ level = 3, extraSkills = [], ...members } = {}) {
  const skills = Object.entries(FUNCTION_SKILLS).map(([id, name]) => ({ id, name, className: "Tinker", typeTags: ["Passive"], origin: "Class", exhausted: false }));
  return makeCharacter({
    totalLevel: level,
    classLevels: classLevels({ Tinker: level }),
    skills: [...skills, ...extraSkills],
    gadgets: [],
    attacks: [{ id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", attribute: "STR", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "bare-hands" }],
    evenfallRosterMigrated: true,
    ...members,
  });
}

// A built, synced gadget: the record as the pipeline stores it.
function withGadget(character, functionIds, extra = {}) {
  const { character: built, problem } = buildGadget(character, { name: "Bulwark", functionIds, ...extra }, 1000);
  assert.equal(problem, undefined);
  return applyDerivedStats(built);
}
const gadgetOf = (c) => c.gadgets.find((g) => g.name === "Bulwark");
const skillOf = (c, functionId) => c.skills.find((s) => s.isGadgetFunction && s.functionId === functionId);
const step = (c, change) => applyDerivedStats(change(c));

describe("gadget design", () => {
  test("complexity, function slots, known functions and the number of gadgets", () => {
    const cases = [
      ["level 1 holds 4", tinker({ level: 1 }), ["folding_shield", "flaming_weapon"], null],
      ["level 1 cannot hold 5", tinker({ level: 1 }), ["folding_shield", "flaming_weapon", "luminescence"], "Complexity 5 is over your limit of 4."],
      ["level 3 holds 6", tinker(), ["tinkers_weapon", "folding_shield", "flaming_weapon"], null],
      ["a fourth function needs Luminary", tinker({ level: 5 }), ["tinkers_weapon", "folding_shield", "flaming_weapon", "jetpack"], "A gadget holds at most 3 functions."],
      ["Luminary gives the fourth", tinker({ level: 5, extraSkills: [{ id: "l", name: "Luminary" }] }), ["tinkers_weapon", "folding_shield", "flaming_weapon", "spring_heels"], null],
      ["an unknown function", tinker(), ["plasma_cutter"], "Plasma cutter is not a function you have unlocked."],
      ["no functions", tinker(), [], "Choose at least one function."],
      ["Refined wiring makes a Tricky function free", tinker({ level: 1, extraSkills: [{ id: "rw", name: "Refined wiring" }] }), ["folding_shield", "flaming_weapon", "smoke_puff"], null],
    ];
    for (const [why, character, functionIds, problem] of cases) {
      assert.equal(designProblem(character, { name: "Bulwark", functionIds }), problem, why);
    }
    assert.equal(designProblem(tinker(), { name: "  ", functionIds: ["jetpack"] }), "Give the gadget a name.");
    const full = tinker({ level: 1, gadgets: [{ id: "gadget_starter", name: "Gunblade guardian", functions: ["Tinker's weapon"] }] });
    assert.match(designProblem(full, { name: "Bulwark", functionIds: ["jetpack"] }), /dismantle one first/);
    assert.equal(designProblem(full, { name: "Reworked", functionIds: ["jetpack"] }, "gadget_starter"), null, "reworking does not count as a new gadget");
  });

  test("a mode that no longer fits is refused and changes nothing", () => {
    const roomy = withGadget(tinker({ level: 1 }), ["reinforced_plating", "spring_heels"]);
    const heavy = setFunctionMode(roomy, gadgetOf(roomy).id, "reinforced_plating", 1);
    assert.deepEqual([heavy.problem, gadgetOf(heavy.character).functionModes], [undefined, { reinforced_plating: 1 }], "3 + 1 fits");
    const tight = withGadget(tinker({ level: 1 }), ["reinforced_plating", "folding_shield"]);
    assert.deepEqual(setFunctionMode(tight, gadgetOf(tight).id, "reinforced_plating", 1), { problem: "Complexity 5 is over your limit of 4." });
  });
});

describe("worn and deployed", () => {
  test("Defense, effects, attacks and function skills follow wearing and deploying", () => {
    const base = withGadget(tinker(), ["tinkers_weapon", "reinforced_plating"]);
    const id = gadgetOf(base).id;
    const cases = [
      ["built: worn, folded away", (c) => c, 0, false, true],
      ["deployed", (c) => setGadgetDeployed(c, id, true), 2, true, true],
      ["taken off: folded away too", (c) => setGadgetWorn(setGadgetDeployed(c, id, true), id, false), 0, false, false],
      ["deploying while taken off does nothing", (c) => setGadgetDeployed(setGadgetWorn(c, id, false), id, true), 0, false, false],
    ];
    for (const [why, change, defense, armed, entry] of cases) {
      const c = step(base, change);
      assert.equal(calculateDefense(c).score, defense, why);
      assert.equal(getActiveEffectTexts(c).includes("Reinforced plating: Defense 2"), defense > 0, why);
      assert.equal(c.attacks.some((a) => a.id === `attack_gadget_${id}_blade`), armed, why);
      assert.equal(c.equippedItems.some((e) => e.gadgetId === id), entry, why);
      assert.deepEqual(c.skills.filter((s) => s.isGadgetFunction).map((s) => s.name), ["Tinker's weapon", "Reinforced plating"], why);
      assert.equal(syncTinkerCharacter(c), c, `${why}: a second sync changes nothing`);
    }
  });

  test("a folding shield gives Defense 1 in the off hand and carries the other functions' Defense", () => {
    const base = withGadget(tinker(), ["folding_shield", "reinforced_plating"]);
    const id = gadgetOf(base).id;
    const deployed = step(base, (c) => setGadgetDeployed(c, id, true));
    const shield = deployed.equippedItems.find((e) => e.id === `eq_foldshield_${id}`);
    assert.deepEqual([shield.category, shield.defenseValue, deployed.offHandAttackId], ["Shield", 1, `shield:eq_foldshield_${id}`]);
    assert.equal(deployed.equippedItems.find((e) => e.id === `eq_gadget_${id}`).defenseValue, 2);
    assert.equal(calculateDefense(deployed).score, 2);
    const heavy = step(deployed, (c) => setFunctionMode(c, id, "reinforced_plating", 1).character);
    assert.equal(calculateDefense(heavy).score, 3, "the heavy mode's Defense");
    const shieldOnly = step(withGadget(tinker(), ["folding_shield"]), (c) => setGadgetDeployed(c, gadgetOf(c).id, true));
    assert.equal(calculateDefense(shieldOnly).score, 1);
    const folded = step(deployed, (c) => setGadgetDeployed(c, id, false));
    assert.equal(folded.equippedItems.some((e) => e.id === `eq_foldshield_${id}`), false);
    assert.equal("offHandAttackId" in folded, false, "the emptied hand is cleared");
    assert.equal(calculateDefense(folded).score, 0);
  });

  test("shield attacks: one per equipped shield, with what Shield Bash allows", () => {
    const shield = { id: "eq_s", name: "Round shield", category: "Shield" };
    const cases = [
      [true, true, "shield:eq_s", "Round shield (Shield attack)", "Shield Bash: one-handed offhand weapon; secondary attack available."],
      [true, false, "shield:eq_s", "Round shield (Shield attack)", "Shield Bash: select the shield Offhand and a one-handed melee weapon Main Hand to use it as a secondary weapon."],
      [true, true, undefined, "Round shield (Shield attack)", "Shield Bash: select the shield Offhand and a one-handed melee weapon Main Hand to use it as a secondary weapon."],
      [false, true, "shield:eq_s", "Round shield", "Shield equipped: may occupy Offhand, but cannot attack without Shield Bash."],
    ];
    for (const [bash, oneHanded, off, name, special] of cases) {
      const [attack, ...rest] = tsa([shield, { id: "eq_a", name: "Leather", category: "Armor" }], bash, oneHanded, off);
      assert.deepEqual(rest, []);
      assert.deepEqual([attack.id, attack.name, attack.attribute, attack.damageType, attack.weaponCategory, attack.special],
        ["virtual_shield_eq_s", name, "STR", "Normal (Silver on Crit)", "shield", special]);
    }
    // a shield is what its category says, not what its name holds
    const namedLikeShields = [
      { id: "eq_w", name: "Shieldbreaker axe", category: "Weapon" },
      { id: "eq_d", name: "Shield drone", category: "Gadget", isGadget: true, gadgetId: "g1" },
      { id: "eq_r", name: "Shieldmaiden's ring", category: "Gear" },
    ];
    assert.deepEqual(tsa(namedLikeShields, true, true, undefined), []);
  });
});

describe("elemental weapons", () => {
  const armed = () => {
    const c = withGadget(tinker(), ["tinkers_weapon", "folding_shield", "flaming_weapon"]);
    return step(c, (x) => setGadgetDeployed(x, gadgetOf(x).id, true));
  };
  const blade = (c) => c.attacks.find((a) => a.id.endsWith("_blade"));

  test("on, off, retracted and dismissed", () => {
    const folded = withGadget(tinker(), ["tinkers_weapon", "folding_shield", "flaming_weapon"]);
    const refused = withDialogs({}, () => performGadgetAction(folded, skillOf(folded, "flaming_weapon"), gadgetSkillActions(folded, skillOf(folded, "flaming_weapon"))[0]));
    assert.deepEqual([refused.result, refused.alerts], [null, ["Deploy the gadget first."]]);

    const base = armed();
    const on = step(base, (c) => performGadgetAction(c, skillOf(c, "flaming_weapon"), gadgetSkillActions(c, skillOf(c, "flaming_weapon"))[0]));
    assert.deepEqual([blade(on).damageType, blade(on).elementalDamage, blade(on).elementalCondition], ["Normal/Fire", "Fire", "Burning"]);
    assert.ok(on.activeConditions.includes("Flaming weapon: Bulwark"));
    assert.equal(skillOf(on, "flaming_weapon").exhausted, true);
    assert.equal(syncTinkerCharacter(on), on);

    const cases = [
      ["switched off", (c) => performGadgetAction(c, skillOf(c, "flaming_weapon"), gadgetSkillActions(c, skillOf(c, "flaming_weapon"))[0])],
      ["its condition removed", (c) => revertElementalDismissed(c, { ...c, activeConditions: c.activeConditions.filter((n) => !n.startsWith("Flaming")) })],
    ];
    for (const [why, change] of cases) {
      const off = step(on, change);
      assert.equal(blade(off).damageType, "Normal (Silver on Crit)", why);
      assert.equal(gadgetOf(off).activeElementalFunction, undefined, why);
      assert.equal(off.activeConditions.some((n) => n.startsWith("Flaming weapon")), false, why);
    }
    const retracted = step(on, (c) => setGadgetDeployed(c, gadgetOf(c).id, false));
    assert.equal(retracted.activeConditions.some((n) => n.startsWith("Flaming weapon")), false, "no element while folded away");
    assert.equal(step(retracted, (c) => setGadgetDeployed(c, gadgetOf(c).id, true)).attacks.find((a) => a.id.endsWith("_blade")).damageType, "Normal/Fire", "and back when deployed");
  });

  test("a hit with a running element deals the die + 1, + 2 on a critical", () => {
    const attack = { id: "a", name: "Bulwark (blade)", damageType: "Normal/Fire", elementalDamage: "Fire", elementalCondition: "Burning" };
    const cases = [
      [{ isSuccess: true, isCritical: false, total: 2, details: "SUCCESS!" }, 3, "SUCCESS! · Damage dealt: 3 Normal/Fire (2 roll +1)."],
      [{ isSuccess: true, isCritical: true, total: 4, details: "CRITICAL!" }, 6, "CRITICAL! · Damage dealt: 6 Normal/Fire (4 roll +2). Critical: Burning unless the target is Immune to Fire."],
      [{ isSuccess: false, isCritical: false, total: 5, details: "FAILURE!" }, undefined, "FAILURE!"],
    ];
    for (const [result, damage, details] of cases) {
      const next = tar(attack, result);
      assert.deepEqual([next.damageTotal, next.details], [damage, details]);
    }
    const burning = step(armed(), (c) => performGadgetAction(c, skillOf(c, "flaming_weapon"), { kind: "use", cost: 0, gadgetAction: "elementOn" }));
    const { result } = withRandomSource(faces(2), () => rollAttack(blade(burning), 3));
    assert.deepEqual([result.damageTotal, result.damageType], [3, "Normal/Fire"], "the sheet's attack roll adds it");
  });

  test("gadget tests: the condition a target gains, a jet's damage", () => {
    const cases = [
      [{ functionId: "panic" }, { isSuccess: true, isCritical: true, total: 3, details: "C" }, "C · Target gains Panicked."],
      [{ functionId: "panic" }, { isSuccess: true, isCritical: false, total: 2, details: "S" }, "S · Target gains Frightened."],
      [{ functionId: "flamethrower" }, { isSuccess: true, isCritical: true, total: 3, details: "C" }, "C · Damage: 3 Fire. Critical: Burning unless the target is Immune to Fire."],
      [{ functionId: "froster" }, { isSuccess: false, total: 6, details: "F" }, "F"],
    ];
    for (const [skill, result, details] of cases) assert.equal(tt(skill, result).details, details);
  });
});

describe("automatic reactions", () => {
  const ready = (functionIds) => {
    const c = withGadget(tinker(), functionIds);
    return gadgetOf(c).deployable ? step(c, (x) => setGadgetDeployed(x, gadgetOf(x).id, true)) : c;
  };
  test("injectors, the life sparker and the jetpack", () => {
    const injector = ready(["antidote_injector", "serum_injector"]);
    const sparker = ready(["life_sparker"]);
    const cases = [
      ["antidote cures a new Poisoned", injector, (c) => ({ ...c, activeConditions: ["Poisoned"] }), (r) => [r.activeConditions, skillOf(r, "antidote_injector").exhausted], [[], true]],
      ["serum cures a new Sickened", injector, (c) => ({ ...c, activeConditions: ["Sickened", "Prone"] }), (r) => [r.activeConditions, skillOf(r, "serum_injector").exhausted], [["Prone"], true]],
      ["a spent injector does nothing", { ...injector, skills: injector.skills.map((s) => (s.functionId === "antidote_injector" ? { ...s, exhausted: true } : s)) }, (c) => ({ ...c, activeConditions: ["Poisoned"] }), (r) => r.activeConditions, ["Poisoned"]],
      ["the sparker keeps you up", sparker, (c) => ({ ...c, currentHp: -2, activeConditions: ["Dying"] }), (r) => [r.currentHp, r.activeConditions, skillOf(r, "life_sparker").exhausted], [1, [], true]],
      ["nothing for a dead character", sparker, (c) => ({ ...c, currentHp: -8, activeConditions: ["Dead"] }), (r) => r.currentHp, -8],
    ];
    for (const [why, before, change, read, expected] of cases) {
      const { result } = withDialogs({}, () => automaticGadgetReaction(before, change(before)));
      assert.deepEqual(read(result), expected, why);
    }
    const jet = ready(["jetpack"]);
    const on = (c) => performGadgetAction(c, skillOf(c, "jetpack"), gadgetSkillActions(c, skillOf(c, "jetpack"))[0]);
    const flying = withDialogs({}, () => automaticGadgetReaction(jet, on(jet))).result;
    assert.deepEqual([flying.focus, flying.activeConditions], [1, ["Flying"]], "switching on costs 1 Focus");
    const broke = { ...jet, focus: 0 };
    const grounded = withDialogs({}, () => automaticGadgetReaction(broke, on(broke)));
    assert.deepEqual([grounded.result.activeConditions, grounded.alerts], [[], ["Jetpack: you need 1 Focus to switch it on."]]);
    const landed = revertElementalDismissed(flying, { ...flying, activeConditions: [] });
    assert.deepEqual(gadgetOf(landed).activeFunctionIds, [], "ending Flying switches the jetpack off");
    const unstrapped = applyDerivedStats(setGadgetWorn(flying, gadgetOf(flying).id, false));
    assert.deepEqual([gadgetOf(unstrapped).activeFunctionIds, unstrapped.activeConditions], [[], []], "taking the jetpack off lands you");
  });
});

describe("gadget actions", () => {
  test("Recharge readies a spent function; sacrifice removes the gadget and all it gave", () => {
    const c = withGadget(tinker({ extraSkills: [{ id: "tinker_recharge", name: "Recharge", typeTags: ["Rest"], exhausted: false }] }), ["smoke_puff", "spring_trap"]);
    const used = gadgetExhaustToggle(c, skillOf(c, "smoke_puff")).character;
    assert.equal(skillOf(used, "smoke_puff").exhausted, true, "marking a ready activation uses it");
    const recharge = used.skills.find((s) => s.name === "Recharge");
    // It asks which spent function first, then takes the position chosen.
    assert.deepEqual(gadgetExhaustToggle(used, recharge).question,
      { heading: "Choose a gadget function to recharge:", options: ["Smoke puff (Bulwark)"], invalid: "Invalid gadget function selection." });
    const result = gadgetExhaustToggle(used, recharge, { answers: [0] }).character;
    assert.deepEqual([skillOf(result, "smoke_puff").exhausted, result.skills.find((s) => s.name === "Recharge").exhausted], [false, true]);
    assert.equal(gadgetExhaustToggle(c, { id: "x", name: "Dodge" }), undefined);

    const gone = applyDerivedStats(sacrificeGadget(c, gadgetOf(c).id));
    assert.deepEqual([gone.gadgets, gone.skills.filter((s) => s.isGadgetFunction), gone.inventory.filter((i) => i.isGadget)], [[], [], []]);
  });

  test("Divine Mechling heals its mechling 2 HP on a success", () => {
    const c = applyDerivedStats(tinker({ mechling: { name: "Cogsworth", upgrades: [], currentHp: 3, maxHp: 7 } }));
    const cases = [
      [c, { isSuccess: true }, 5, "Divine Mechling: Cogsworth recovers 2 HP (5/7)."],
      [c, { isSuccess: false }, 3, "Divine Mechling: the prayer goes unanswered; Cogsworth recovers nothing."],
    ];
    for (const [character, roll, hp, message] of cases) {
      const out = divineMechlingHealing(character, roll);
      assert.deepEqual([out.character.followers[0].currentHp, out.message], [hp, message]);
      assert.equal(applyDerivedStats(out.character).followers[0].currentHp, hp, "the sync keeps the healed HP");
    }
  });

  test("activations leave counters: mist images fade one by one, a planted mine explodes once", () => {
    const c = withGadget(tinker(), ["mist_image", "explosive_mine"]);
    const used = (x, id) => withDialogs({}, () => performGadgetAction(x, skillOf(x, id), gadgetSkillActions(x, skillOf(x, id))[0])).result;
    const misty = used(c, "mist_image");
    assert.deepEqual([counterOf(misty, skillOf(misty, "mist_image")), skillOf(misty, "mist_image").exhausted], [3, true]);
    const faded = lowerCounter(lowerCounter(lowerCounter(misty, skillOf(misty, "mist_image")), skillOf(misty, "mist_image")), skillOf(misty, "mist_image"));
    assert.equal(counterOf(faded, skillOf(faded, "mist_image")), 0);
    assert.equal(withDialogs({}, () => used(misty, "mist_image")).result, null, "a spent function is not used again");

    const mined = used(c, "explosive_mine");
    const boom = withRandomSource(faces(5), () => explodeMine(mined, skillOf(mined, "explosive_mine")));
    assert.deepEqual([boom.roll.damageTotal, boom.roll.damageType, counterOf(boom.character, skillOf(mined, "explosive_mine"))], [5, "Fire", 0]);
    assert.equal(explodeMine(boom.character, skillOf(mined, "explosive_mine")), null, "nothing left to explode");
  });

  test("a gadget test rolls with the button's mode and says what the target gains", () => {
    const c = withGadget(tinker(), ["panic"]);
    const skill = skillOf(c, "panic");
    const [action] = gadgetSkillActions(c, skill);
    assert.deepEqual(action, { kind: "test", label: "Panic emitter", attribute: "CHA", cost: 0 });
    assert.equal(performGadgetAction(c, skill, action, {}), undefined, "without a mode the menu rolls it itself");
    const rolls = [];
    const next = withRandomSource(faces(6, 2), () => performGadgetAction(c, skill, action, { mode: "advantage", onAddRoll: (e) => rolls.push(e), effectiveAttrs: { CHA: 3 } }));
    assert.deepEqual([rolls[0].rerolled, rolls[0].total, rolls[0].details.endsWith(" · Target gains Frightened.")], [true, 2, true]);
    assert.equal(skillOf(next, "panic").exhausted, false, "a success keeps a Fail function ready");

    // The sheet's skill menu hands its mode button to the gadget, which rolls the test; the roll
    // comes back in the answer for the runner to log.
    const outcome = withRandomSource(faces(6, 2), () => performSkillAction(c, skill, action, "advantage", { effective: { CHA: 3 } }));
    const [logged] = outcome.rolls;
    assert.deepEqual([logged?.rerolled, logged?.details.endsWith(" · Target gains Frightened."), outcome.sound, outcome.openDiceRoller], [true, true, true, true]);
  });

  test("dismantling clears the hands that held its attacks", () => {
    const c = step(withGadget(tinker(), ["tinkers_weapon"]), (x) => setGadgetDeployed(x, gadgetOf(x).id, true));
    const held = { ...c, mainHandAttackId: `attack_gadget_${gadgetOf(c).id}_blade` };
    const gone = dismantleGadget(held, gadgetOf(c).id);
    assert.deepEqual(["mainHandAttackId" in gone, gone.attacks.map((a) => a.id)], [false, ["attack_unarmed"]]);
  });
});
