import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { getFollowerAndSummonableStatBlocks } from "../../../../web/src/rules/followers/statBlocks.js";
import { syncAutomaticFollowers } from "../../../../web/src/rules/followers/automaticFollowers.js";
import { isSummonable, summonFromStatBlock } from "../../../../web/src/rules/followers/summoning.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

const skill = (name, extra = {}) => ({ id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, description: "", exhausted: false, ...extra });
const character = (extra = {}) =>
  makeCharacter({ id: "char_1_abcd", totalLevel: 4, evenfallRosterMigrated: true, followers: [], ...extra });
const blockOf = (c, id) => getFollowerAndSummonableStatBlocks(c).find((block) => block.id === id);

// Summoning as the sheet does it: the block's creature joins, then the update pipeline's sync runs.
const summon = (c, id) => syncAutomaticFollowers(summonFromStatBlock(c, blockOf(c, id), 1730000000000));

describe("summoning from a stat block", () => {
  const cases = [
    {
      name: "a Wizard's Create undead skeleton",
      c: character({ classLevels: classLevels({ Wizard: 4 }), skills: [skill("Create undead")] }),
      block: "summon_skeleton",
      follower: { baseName: "Skeleton", type: "undead", maxHp: 4, attacks: "[M] 2, [R] 2", source: "Wizard · Create undead" },
    },
    {
      name: "a Ranger's wolf, removed before",
      c: character({ specialization: "Ranger", skills: [skill("Animal follower")], dismissedFollowerIds: ["hunter_wolf_companion", "wolf companion"] }),
      block: "summon_wolf_companion",
      follower: { baseName: "Wolf Companion", type: "living", maxHp: 5, attacks: "[M] 3 [STR or Prone]", spacesPerMovement: 8 },
      dismissed: [],
    },
  ];
  for (const { name, c, block, follower, dismissed } of cases) {
    test(name, () => {
      const next = summon(c, block);
      const added = next.followers.at(-1);
      assert.match(added.id, /^follower_1730000000000_[0-9a-z]{3}$/);
      for (const [key, value] of Object.entries(follower)) assert.deepEqual(added[key], value, key);
      assert.equal(isSummonable(blockOf(next, block)), false, "its block is no longer offered");
      if (dismissed) assert.deepEqual(next.dismissedFollowerIds, dismissed);
    });
  }

  test("a Warlock's servant comes through its summoning rule, a dismissed mechling through the sync", () => {
    const warlock = summon(character({ classLevels: classLevels({ Warlock: 4 }), skills: [skill("Summon Evenfall Imp")] }), "summon_evenfall_imp");
    assert.deepEqual(warlock.followers.map((f) => [f.id, f.baseName]), [["evenfall_servant_imp", "Evenfall Imp"]]);
    const tinker = character({ classLevels: classLevels({ Tinker: 2 }), dismissedFollowerIds: ["mechling_companion", "mechling"] });
    assert.ok(blockOf(tinker, "summon_mechling"));
    assert.deepEqual(summon(tinker, "summon_mechling").followers.map((f) => f.id), ["mechling_companion"]);
  });

  test("a follower in play is not summoned again; mirror clones come from their skill, not a Summon", () => {
    const c = character({ classLevels: classLevels({ Wizard: 4 }), skills: [skill("Create undead")] });
    const once = summon(c, "summon_skeleton");
    const block = getFollowerAndSummonableStatBlocks(once).find((b) => b.baseName === "Skeleton");
    assert.equal(summonFromStatBlock(once, block, 1), once);
    const phantom = character({ skills: [skill("Army of one")] });
    assert.equal(isSummonable(blockOf(phantom, "summon_mirror_clones")), false);
  });
});
