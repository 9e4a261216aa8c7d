package com.zorvik.demo;

import com.zorvik.nativelib.BrevantV2;
import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.awt.image.BufferedImage;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Places the line boxes that a page request only counts. The result object holds the corners of
 * one box only, the page's single title box; the probe package holds the example package's
 * networks with the detector's line map named title. Run through it, a page that shows one line
 * and blanks the others gives that line's box as its title box.
 */
public final class LineProbe {
  private LineProbe() {}

  /** What the probe found. */
  public static final class Lines {
    /** 0, or the code of the LoadModel that failed (then corners is empty). */
    public int loadCode;
    /** For each line of the page, its box's corners, or null where no single box was found. */
    public final List<int[]> corners = new ArrayList<>();
    /** The page requests' summed time, from their timeCost. */
    public float millis;
  }

  /** Runs each line of the page alone through the probe package, then loads model again. */
  public static Lines run(DemoPage page, Path probe, Path model) {
    Lines out = new Lines();
    out.loadCode = BrevantV2.LoadModel(probe.toString());
    if (out.loadCode == BrevantV2.OK) {
      for (int i = 0; i < page.ink().size(); i++) {
        BufferedImage alone = page.withOnly(i);
        BrevantResult r = new BrevantResult();
        int code;
        try (ImageRecord rec = new ImageRecord(PixelFormats.bgr(alone), alone.getWidth(),
                 alone.getHeight(), ImageRecord.BGR)) {
          code = BrevantV2.ClassifyPagePtr(rec.address(), r);
        }
        // needVLM false: exactly one title box, this line's.
        boolean one = code == BrevantV2.OK && !r.needVLM && r.titlePosition != null;
        out.corners.add(one ? r.titlePosition.clone() : null);
        if (code == BrevantV2.OK) out.millis += r.timeCost;
      }
    }
    int reload = BrevantV2.LoadModel(model.toString());
    if (out.loadCode == BrevantV2.OK && reload != BrevantV2.OK) {
      out.loadCode = reload;
      out.corners.clear();
    }
    return out;
  }
}
