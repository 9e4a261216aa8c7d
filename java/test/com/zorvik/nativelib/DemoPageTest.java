package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import com.zorvik.demo.Box;
import com.zorvik.demo.DemoPage;
import com.zorvik.demo.LineProbe;
import com.zorvik.demo.ResultPicture;
import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.awt.Rectangle;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The example client's page through the example's package, whose detector is the trained one:
 * the title box lies on the title's ink, every line gets a box of its own, and the picture of
 * them is written. The page is drawn and run once; each test checks one part of what was found.
 */
public class DemoPageTest {
  // How far a box may reach beyond its line's ink.
  private static final int SLACK = 8;
  // A box must span this share of its line's ink: the whole line, not a word of it.
  private static final double MIN_SPAN = 0.75;

  private static Path dir;
  private static DemoPage page;
  private static BrevantResult fromFile;
  private static LineProbe.Lines lines;

  @BeforeClass
  public static void run() throws IOException {
    Path demo = Paths.get(System.getProperty("brevant.build"), "demo");
    Path detector = demo.resolve("detector.txt");
    assumeTrue("the trained networks were not fetched (scripts/bootstrap)", Files.isRegularFile(
        detector) && Files.readString(detector, StandardCharsets.UTF_8).strip().equals("trained"));
    Results.loadLibrary();
    dir = Results.tempDir();
    Path model = demo.resolve("model.pkg");
    assertEquals(0, BrevantV2.LoadModel(model.toString()));
    page = DemoPage.draw();
    Path png = dir.resolve("page.png");
    png.toFile().deleteOnExit();
    ImageIO.write(page.image(), "png", png.toFile());
    fromFile = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyPageFile(png.toString(), fromFile));
    lines = LineProbe.run(page, demo.resolve("line_probe.pkg"), model);
  }

  @AfterClass
  public static void release() {
    if (page != null) BrevantV2.ReleaseModel();
  }

  private static void assertOnInk(String what, int[] corners, Rectangle ink) {
    assertNotNull(what + ": no single box", corners);
    assertEquals(what, 8, corners.length);
    Rectangle grown = new Rectangle(ink);
    grown.grow(SLACK, SLACK);
    int left = Integer.MAX_VALUE;
    int right = Integer.MIN_VALUE;
    for (int i = 0; i < 8; i += 2) {
      String at = what + ": corner (" + corners[i] + ", " + corners[i + 1] + ") off the ink " + ink;
      assertTrue(at, grown.contains(corners[i], corners[i + 1]));
      left = Math.min(left, corners[i]);
      right = Math.max(right, corners[i]);
    }
    assertTrue(what + ": spans " + left + " to " + right + " of the ink " + ink,
        right - left >= MIN_SPAN * ink.width);
  }

  @Test
  public void theTitleBoxLiesOnTheTitlesInkAndEveryLineIsCounted() {
    assertFalse("no single title box", fromFile.needVLM);
    assertOnInk("title box", fromFile.titlePosition, page.ink().get(0));
    assertEquals(page.ink().size(), fromFile.numHandwritten);
  }

  @Test
  public void everyLineHasABoxOnItsInk() {
    assertEquals(0, lines.loadCode);
    assertEquals(page.ink().size(), lines.corners.size());
    for (int i = 0; i < page.ink().size(); i++) {
      assertOnInk("line " + (i + 1), lines.corners.get(i), page.ink().get(i));
    }
  }

  @Test
  public void thePictureIsWrittenAndDiffersFromTheBlankPage() throws IOException {
    List<Box> boxes = new ArrayList<>();
    boxes.add(new Box("title", fromFile.titlePosition, true));
    for (int[] corners : lines.corners) {
      if (corners != null) boxes.add(new Box("handwritten", corners, false));
    }
    Path file = dir.resolve("picture/page-result.png");
    ResultPicture.write(ResultPicture.draw(page.image(), boxes), file);
    file.toFile().deleteOnExit();
    file.getParent().toFile().deleteOnExit();
    BufferedImage picture = ImageIO.read(file.toFile());
    assertNotNull("not a readable image", picture);
    BufferedImage blank = page.image();
    assertEquals(blank.getWidth(), picture.getWidth());
    assertEquals(blank.getHeight(), picture.getHeight());
    // Every box's outline shows: a pixel at the middle of its top edge is no longer the page's.
    for (Box b : boxes) {
      int x = (b.corners[0] + b.corners[2]) / 2;
      int y = (b.corners[1] + b.corners[3]) / 2;
      assertTrue(b.className + " box not drawn at " + x + ", " + y,
          picture.getRGB(x, y) != blank.getRGB(x, y));
    }
  }
}
