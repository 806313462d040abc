import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  applyWarlockRoll,
  warlockRollEffect,
  pickEvenfall,
  toggleWarlock,
  useBloodTap,
  warlockDie,
} from "../../../../web/src/rules/skills/warlock.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";

// A random source giving these d6 faces in order.
const dice = (...faces) => {
  const queue = [...faces];
  return () => (queue.shift() - 1) / 6 + 0.01;
};

const skill = (name, extra = {}) => ({
  id: `s_${name.toLowerCase().replace(/\W+/g, "_")}`,
  name,
  className: "Warlock",
  typeTags: ["Rest"],
  exhausted: false,
  ...extra,
});

const servant = (kind, hp = [3, 5], extra = {}) => ({
  id: `evenfall_servant_${kind.toLowerCase()}`,
  name: `Evenfall ${kind}`,
  baseName: `Evenfall ${kind}`,
  currentHp: hp[0],
  maxHp: hp[1],
  isEvenfall: true,
  ...extra,
});

const warlock = (extra = {}) =>
  makeCharacter({ classLevels: classLevels({ Warlock: 3 }), totalLevel: 3, currentHp: 8, maxHp: 10, focus: 2, ...extra });

const exhaustedOf = (character) => Object.fromEntries(character.skills.map((s) => [s.name, s.exhausted]));

describe("warlockDie", () => {
  test("gives each face 1..6 from the random source", () => {
    const faces = withRandomSource(dice(1, 2, 3, 4, 5, 6), () => Array.from({ length: 6 }, warlockDie));
    assert.deepEqual(faces, [1, 2, 3, 4, 5, 6]);
  });
});

describe("pickEvenfall", () => {
  const imp = servant("Imp", [2, 3]);
  const hound = servant("Hound", [6, 7]);
  const byName = { id: "f9", name: "Evenfall voidlord", currentHp: 1, maxHp: 9 };
  const cases = [
    // name, followers, answers, expected follower, alerts
    ["none active", [{ id: "wolf", name: "Wolf" }], [], null, ["No active Evenfall follower."]],
    ["exactly one: no question", [{ id: "wolf", name: "Wolf" }, hound], [], hound, []],
    ["one known by its name only", [byName], [], byName, []],
    ["several: the second picked", [imp, hound], ["2"], hound, []],
    ["several: an unlisted number", [imp, hound], ["3"], null, ["Invalid follower selection."]],
    ["several: cancelled", [imp, hound], [null], null, []],
  ];
  for (const [name, followers, prompts, expected, alerts] of cases) {
    test(name, () => {
      const run = withDialogs({ prompts }, () => pickEvenfall(warlock({ followers })));
      assert.equal(run.result, expected);
      assert.deepEqual(run.alerts, alerts);
    });
  }

  test("the question lists each follower with its hit points, default 1", () => {
    const { prompts } = withDialogs({ prompts: ["1"] }, () => pickEvenfall(warlock({ followers: [imp, hound] })));
    assert.deepEqual(prompts, [
      ["prompt", "Choose an active Evenfall follower:\n1. Evenfall Imp (2/3 HP)\n2. Evenfall Hound (6/7 HP)", "1"],
    ]);
  });
});

describe("toggleWarlock", () => {
  test("Blood link names the follower, and the Soul link of a Pactmaster; an earlier link is replaced", () => {
    const hound = servant("Hound");
    const base = {
      followers: [hound],
      skills: [skill("Blood link")],
      warlockEffects: [{ id: "bloodlink", followerId: "old", name: "Blood link: Old" }, { id: "wreath", name: "Wreath of the Evenfall" }],
    };
    for (const [extra, name] of [
      [{}, "Blood link: Evenfall Hound"],
      [{ specialization: "Pactmaster" }, "Blood link (Soul link): Evenfall Hound"],
    ]) {
      const character = warlock({ ...base, ...extra });
      const next = toggleWarlock(character, character.skills[0], {}, () => {});
      assert.deepEqual(next.warlockEffects, [
        { id: "wreath", name: "Wreath of the Evenfall" },
        { id: "bloodlink", followerId: hound.id, name },
      ]);
      assert.equal(next.skills[0].exhausted, true);
    }
  });

  test("Bloodstone: a second one replaces the first, other makers' stones stay", () => {
    const theirs = { id: "b_other", name: "Bloodstone", bloodstoneCreatorId: "char_2", quantity: 1 };
    const rope = { id: "rope", name: "Rope", quantity: 1 };
    const character = warlock({ skills: [skill("Bloodstone")], inventory: [rope, theirs] });
    const first = toggleWarlock(character, character.skills[0], { CHA: 4 }, () => {});
    const again = { ...first, skills: character.skills };
    const second = toggleWarlock(again, again.skills[0], { CHA: 5 }, () => {});
    const stones = second.inventory.filter((item) => item.bloodstoneCreatorId === "char_1");
    assert.equal(stones.length, 1);
    assert.equal(stones[0].bloodstoneCha, 5);
    assert.deepEqual(second.inventory.slice(0, 2), [rope, theirs]);
    assert.match(stones[0].id, /^bloodstone_char_1_\d+$/);
    assert.deepEqual(stones[0].treasureData, {
      name: "Bloodstone",
      itemType: "Consumable",
      baseType: "Bloodstone",
      effects: [],
      bloodstoneCreatorId: "char_1",
      bloodstoneCha: 5,
    });
    const noAttrs = toggleWarlock(character, character.skills[0], undefined, () => {});
    assert.equal(noAttrs.inventory.at(-1).bloodstoneCha, 0, "a missing CHA counts 0");
  });

  test("Soulstone: the trimmed recipient names the stone; cancel and an empty name make nothing", () => {
    const character = warlock({ skills: [skill("Soulstone")] });
    const cases = [
      // answer, stone name or null, alerts
      ["  Brannoc ", "Soulstone (Brannoc)", []],
      [null, null, []],
      ["   ", null, ["A recipient name is required."]],
    ];
    for (const [answer, stoneName, alerts] of cases) {
      const run = withDialogs({ prompts: [answer] }, () => toggleWarlock(character, character.skills[0], {}, () => {}));
      assert.deepEqual(run.prompts, [["prompt", "Who is the recipient? (enter name)", "Valerius the Bold"]]);
      assert.deepEqual(run.alerts, alerts);
      if (stoneName === null) assert.equal(run.result, null);
      else {
        const stone = run.result.inventory.at(-1);
        assert.equal(stone.name, stoneName);
        assert.equal(stone.soulstoneRecipient, "Brannoc");
        assert.equal(stone.notes, "Consume only by named recipient at 0 or fewer HP.");
      }
    }
  });

  test("rolled uses: damage to self with Dying, heals capped at the maximum, Focus capped", () => {
    const cases = [
      // skill, record, faces, expected members, roll entry [id prefix, label, total, details] or null
      ["Masochism", { currentHp: 3, focus: 4 }, [3, 5], { currentHp: 0, focus: 6, activeConditions: ["Dying", "Pained"] },
        ["masochism", "Masochism", 3, "3 True damage; rolled 5 Focus recovery."]],
      ["Masochism", { currentHp: 9, focus: 1, maxFocus: 3, activeConditions: ["Dying"] }, [2, 6],
        { currentHp: 7, focus: 3, activeConditions: ["Pained"] }, ["masochism", "Masochism", 2, "2 True damage; rolled 6 Focus recovery."]],
      ["Mortal coil", { currentHp: 0, activeConditions: ["Dying", "Pained"] }, [2], { currentHp: 3, activeConditions: ["Pained"] },
        ["mortal", "Mortal coil (1d6+1)", 3, "Heals 3 HP and deals 3 True damage to the target."]],
      ["Mortal coil", { currentHp: 8 }, [6], { currentHp: 10 },
        ["mortal", "Mortal coil (1d6+1)", 7, "Heals 7 HP and deals 7 True damage to the target."]],
      ["Wreath of the Evenfall", { currentHp: 1 }, [], { currentHp: 0, activeConditions: ["Dying"] }, null],
    ];
    for (const [name, members, faces, expected, roll] of cases) {
      const character = warlock({ ...members, skills: [skill(name)] });
      const rolls = [];
      const next = withRandomSource(dice(...faces), () => toggleWarlock(character, character.skills[0], {}, (e) => rolls.push(e)));
      for (const [member, value] of Object.entries(expected)) assert.deepEqual(next[member], value, `${name}: ${member}`);
      assert.equal(next.skills[0].exhausted, true);
      if (roll === null) assert.equal(rolls.length, 0);
      else {
        const [prefix, label, total, details] = roll;
        assert.equal(rolls.length, 1);
        assert.match(rolls[0].id, new RegExp(`^${prefix}_\\d+$`));
        assert.equal(rolls[0].id, `${prefix}_${rolls[0].timestamp}`);
        assert.deepEqual(
          { dieType: rolls[0].dieType, label: rolls[0].label, roll1: rolls[0].roll1, total: rolls[0].total, details: rolls[0].details },
          { dieType: "d6", label, roll1: faces[0], total, details },
        );
      }
    }
  });

  test("Leathery skin and Wreath replace an earlier effect of their kind", () => {
    const old = [{ id: "leathery", name: "Leathery skin — Defense 1", defense: 1 }, { id: "wreath", name: "Wreath of the Evenfall" }];
    for (const name of ["Leathery skin", "Wreath of the Evenfall"]) {
      const character = warlock({ skills: [skill(name)], warlockEffects: old });
      const next = toggleWarlock(character, character.skills[0], {}, () => {});
      assert.equal(next.warlockEffects.length, 2, name);
      assert.deepEqual(next.warlockEffects.map((e) => e.id).sort(), ["leathery", "wreath"]);
    }
  });

  test("an exhausted skill is not handled, except Sacrifice; an unknown skill neither", () => {
    const character = warlock({ skills: [skill("Masochism", { exhausted: true }), skill("Darkness")] });
    assert.equal(toggleWarlock(character, character.skills[0], {}, () => {}), undefined);
    assert.equal(toggleWarlock(character, character.skills[1], {}, () => {}), undefined);
  });
});

describe("Sacrifice", () => {
  const sacrificeSkill = skill("Sacrifice", { typeTags: ["Focus"] });
  const hound = servant("Hound");
  const imp = servant("Imp");

  test("the question marks the active servants; each boon as its effect", () => {
    const character = warlock({ skills: [sacrificeSkill], followers: [imp, hound] });
    const { prompts } = withDialogs({ prompts: ["5"] }, () => toggleWarlock(character, sacrificeSkill, {}, () => {}));
    assert.deepEqual(prompts[0], [
      "prompt",
      "Which Evenfall follower do you sacrifice? (ACTIVE marked)\n1. Evenfall Imp — ACTIVE\n2. Evenfall Hound — ACTIVE\n" +
        "3. Evenfall Succubus\n4. Evenfall Voidlord\n5. Evenfall Nightmare",
      "1",
    ]);
    const boons = [
      ["Imp", "Firebolt +1 damage; Immune to Fire damage", 0, 0],
      ["Succubus", "Shadowbolt +1 damage; Immune to Chaos damage", 0, 0],
      ["Voidlord", "Defense 2", 2, 0],
      ["Nightmare", "Movement 10", 0, 10],
    ];
    for (const [kind, text, defense, movement] of boons) {
      const pet = servant(kind);
      const c = warlock({ skills: [sacrificeSkill], followers: [pet] });
      const answer = String(["Imp", "Hound", "Succubus", "Voidlord", "Nightmare"].indexOf(kind) + 1);
      const { result } = withDialogs({ prompts: [answer] }, () => toggleWarlock(c, sacrificeSkill, {}, () => {}));
      assert.deepEqual(result.warlockEffects, [
        { id: "sacrifice", name: `Sacrifice — Evenfall ${kind}: ${text}`, kind: `Evenfall ${kind}`, defense, movement, grantedConditions: [] },
      ]);
      assert.deepEqual(result.followers, []);
      assert.deepEqual(result.dismissedFollowerIds, [pet.id, `evenfall ${kind.toLowerCase()}`]);
    }
  });

  test("the Hound with Darkvision already active grants only Magesight; the next sacrifice takes back only that", () => {
    const character = warlock({
      skills: [sacrificeSkill],
      followers: [hound, imp, { id: "wolf", name: "Wolf" }],
      activeConditions: ["Darkvision"],
      dismissedFollowerIds: ["old_pet"],
    });
    const first = withDialogs({ prompts: ["2"] }, () => toggleWarlock(character, sacrificeSkill, {}, () => {})).result;
    assert.deepEqual(first.activeConditions, ["Darkvision", "Magesight"]);
    assert.deepEqual(first.warlockEffects[0].grantedConditions, ["Magesight"]);
    assert.deepEqual(first.followers.map((f) => f.id), [imp.id, "wolf"]);
    assert.deepEqual(first.dismissedFollowerIds, ["old_pet", hound.id, "evenfall hound"]);
    assert.equal(first.skills[0].exhausted, false, "Sacrifice is paid with Focus, not exhausted");

    const second = withDialogs({ prompts: ["1"] }, () => toggleWarlock(first, sacrificeSkill, {}, () => {})).result;
    assert.deepEqual(second.activeConditions, ["Darkvision"]);
    assert.deepEqual(second.warlockEffects.map((e) => e.kind), ["Evenfall Imp"]);
    assert.deepEqual(second.followers.map((f) => f.id), ["wolf"]);
  });

  test("refusals change nothing", () => {
    const cases = [
      // name, followers, answer, alerts
      ["no servant at all", [{ id: "wolf", name: "Wolf" }], [], ["No active Evenfall follower to sacrifice."]],
      ["a servant that is not active", [hound], ["3"], ["Only an active Evenfall follower can be sacrificed."]],
      ["an unlisted number", [hound], ["6"], ["Invalid follower selection."]],
      ["a cancel", [hound], [null], []],
    ];
    for (const [name, followers, prompts, alerts] of cases) {
      const character = warlock({ skills: [{ ...sacrificeSkill, exhausted: true }], followers });
      const run = withDialogs({ prompts }, () => toggleWarlock(character, character.skills[0], {}, () => {}));
      assert.equal(run.result, null, name);
      assert.deepEqual(run.alerts, alerts, name);
    }
  });
});

describe("useBloodTap", () => {
  const tap = skill("Blood tap");
  const character = warlock({
    currentHp: 4,
    skills: [tap, skill("Darkness", { exhausted: true }), skill("Firebolt", { exhausted: true }), skill("Ready one")],
  });

  test("recharges the chosen skill for a d6 of the caster's blood", () => {
    const rolls = [];
    const run = withDialogs({ prompts: ["2"] }, () =>
      withRandomSource(dice(4), () => useBloodTap(character, tap, (e) => rolls.push(e))),
    );
    assert.deepEqual(run.prompts[0].slice(1), ["Choose an exhausted skill to recharge:\n1. Darkness\n2. Firebolt", "1"]);
    assert.deepEqual(exhaustedOf(run.result), { "Blood tap": true, Darkness: true, Firebolt: false, "Ready one": false });
    assert.equal(run.result.currentHp, 0);
    assert.deepEqual(run.result.activeConditions, ["Dying"]);
    assert.equal(rolls[0].label, "Blood tap");
    assert.equal(rolls[0].details, "Suffer 4 True damage; recharge Firebolt.");
    assert.match(rolls[0].id, /^bloodtap_\d+$/);
  });

  test("nothing to recharge, a wrong answer or a cancel: no roll, no change", () => {
    const alone = warlock({ skills: [{ ...tap, exhausted: true }, skill("Ready one")] });
    const cases = [
      [alone, [], ["No other exhausted skill is available."]],
      [character, ["0"], ["Invalid skill selection."]],
      [character, [null], []],
    ];
    for (const [c, prompts, alerts] of cases) {
      const rolls = [];
      const run = withDialogs({ prompts }, () => useBloodTap(c, c.skills[0], (e) => rolls.push(e)));
      assert.equal(run.result, null);
      assert.deepEqual(run.alerts, alerts);
      assert.deepEqual(rolls, []);
    }
  });
});

describe("applyWarlockRoll", () => {
  const funnel = skill("Blood funnel");
  const hurtHound = servant("Hound", [2, 9]);

  test("Blood funnel heals the follower; the gate and a critical decide what the caster pays", () => {
    const cases = [
      // name, extra record members, total, critical, follower HP after, caster HP after, details added
      ["plain: the caster pays the heal", {}, 3, false, 5, 5, " · Evenfall Hound heals 3 HP; caster loses 3 HP."],
      ["a critical without the gate: free, not doubled", {}, 3, true, 5, 8, " · Evenfall Hound heals 3 HP."],
      ["the gate without a critical: free, not doubled", { skills: [funnel, skill("Evenfall gate")] }, 3, false, 5, 8,
        " · Evenfall Hound heals 3 HP."],
      ["the gate on a critical: twice the total, free", { skills: [funnel, skill("Evenfall gate")] }, 3, true, 8, 8,
        " · Evenfall Hound heals 6 HP."],
      ["a Pactmaster on a critical: up to the missing HP", { specialization: "Pactmaster" }, 5, true, 9, 8,
        " · Evenfall Hound heals 7 HP."],
      ["the caster's payment can leave them Dying", { currentHp: 2 }, 4, false, 6, -2,
        " · Evenfall Hound heals 4 HP; caster loses 4 HP."],
    ];
    for (const [name, extra, total, isCritical, followerHp, casterHp, added] of cases) {
      const character = warlock({ skills: [funnel], followers: [hurtHound, { id: "wolf", name: "Wolf" }], ...extra });
      const result = { isSuccess: true, isCritical, total, details: "Rolled." };
      const patch = applyWarlockRoll(character, funnel, result, hurtHound.id);
      const merged = { ...character, ...patch };
      assert.equal(merged.followers[0].currentHp, followerHp, name);
      assert.equal(merged.followers[1].id, "wolf");
      assert.equal(merged.currentHp, casterHp, name);
      assert.equal(merged.activeConditions.includes("Dying"), casterHp <= 0, name);
      assert.equal(result.details, `Rolled.${added}`, name);
    }
  });

  test("the effect alone leaves the test result as it was and hands back its note", () => {
    const character = warlock({ skills: [funnel], followers: [hurtHound] });
    const result = Object.freeze({ isSuccess: true, isCritical: false, total: 3, details: "Rolled." });
    const { patch, note } = warlockRollEffect(character, funnel, result, hurtHound.id);
    assert.deepEqual([patch.followers[0].currentHp, patch.currentHp, note], [5, 5, " · Evenfall Hound heals 3 HP; caster loses 3 HP."]);
  });

  test("no patch on a failure, for an unknown follower, or for a bolt without its sacrifice", () => {
    const character = warlock({ skills: [funnel], followers: [hurtHound] });
    const failed = { isSuccess: false, total: 3, details: "x" };
    assert.deepEqual(applyWarlockRoll(character, funnel, failed, hurtHound.id), {});
    assert.deepEqual(applyWarlockRoll(character, funnel, { isSuccess: true, total: 3, details: "x" }, "gone"), {});
    assert.equal(failed.details, "x");
  });

  test("Siphon blood heals up to the maximum; the bolts note their sacrifice", () => {
    const siphon = applyWarlockRoll(warlock({ currentHp: 0, activeConditions: ["Dying"] }), skill("Siphon blood"), { isSuccess: true, total: 40 });
    assert.deepEqual(siphon, { currentHp: 10, activeConditions: [] });

    const cases = [
      ["Firebolt", "Evenfall Imp", " · Sacrifice: +1 damage."],
      ["Firebolt", "Evenfall Succubus", ""],
      ["Shadowbolt", "Evenfall Succubus", " · Sacrifice: +1 damage."],
      ["Shadowbolt", "Evenfall Voidlord", ""],
    ];
    for (const [bolt, kind, added] of cases) {
      const character = warlock({ warlockEffects: [{ id: "sacrifice", kind, name: "x" }] });
      const result = { isSuccess: true, total: 2, details: "Hit." };
      assert.deepEqual(applyWarlockRoll(character, skill(bolt), result, null), {});
      assert.equal(result.details, `Hit.${added}`, `${bolt} with ${kind}`);
    }
  });
});
